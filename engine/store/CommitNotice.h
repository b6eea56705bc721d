#pragma once
// What the store tells the platform after its file took a commit. On the desktop and under node
// a commit is on storage once it returns, so nothing listens. In the page the data folder lives
// in memory over IndexedDB and a commit reaches IndexedDB only when the folder is synced, so the
// page's save script listens and starts a sync (web/page/saves.js).
//
// Main thread only, like the store.
namespace sky::commit_notice {

using Listener = void (*)();

// Said by the store after each commit that reached its file (a write, a new or mended file).
void committed();

// Replaces the platform's listener (nullptr: the platform's own again); for tests.
void setListener(Listener listener);

}  // namespace sky::commit_notice
