#include "engine/store/CommitNotice.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's save script sets Module.onStoreCommitted; under node nothing does.
EM_JS(void, sky_tell_page_store_committed, (), {
  if (typeof Module['onStoreCommitted'] === 'function') Module['onStoreCommitted']();
});
#endif

namespace sky::commit_notice {
namespace {

void platformListener() {
#ifdef __EMSCRIPTEN__
  sky_tell_page_store_committed();
#endif
}

Listener listener_ = &platformListener;

}  // namespace

void committed() { listener_(); }

void setListener(Listener listener) { listener_ = listener != nullptr ? listener : &platformListener; }

}  // namespace sky::commit_notice
