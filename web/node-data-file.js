// Under node the content's data file is read beside this script, wherever node is started from
// (the content loader, which comes next, asks for it by a bare name). In a browser this does
// nothing: the page's address is the base.
if (typeof process === 'object' && typeof require === 'function') {
  Module['locateFile'] = function (path, prefix) {
    return (prefix || __dirname + '/') + path;
  };
}
