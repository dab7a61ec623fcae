// Unsaved work kept in the browser (IndexedDB): one slot per route, named
// as the route is, holding its .zroute bytes. A slot stays until the user
// deletes it; a reload or a closed tab loses nothing.
const kDatabase = 'zemras';
const kStore = 'routes';
// Edits come in bursts (typing): the route is written once they pause.
const kPauseMs = 300;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// A long route's bytes are made when the page has nothing else to do, so
// that a key pressed at the pause is not kept waiting (at most a second).
function whenIdle(work) {
  if (window.requestIdleCallback) requestIdleCallback(work, { timeout: 1000 });
  else setTimeout(work, 0);
}

export function openSlots() {
  const opened = new Promise((resolve, reject) => {
    const r = indexedDB.open(kDatabase, 1);
    r.onupgradeneeded = () => r.result.createObjectStore(kStore, { keyPath: 'name' });
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const store = async (mode) => (await opened).transaction(kStore, mode).objectStore(kStore);
  let pending = null;

  return {
    list: async () => {
      try {
        return await request((await store('readonly')).getAll());
      } catch {
        return []; // a browser that keeps nothing for this page
      }
    },
    // bytes() is asked for when the pause comes, not at every edit.
    keep(name, bytes, fileName) {
      clearTimeout(pending);
      pending = setTimeout(() => whenIdle(async () => {
        const slot = { name, fileName, bytes: bytes(), keptAt: Date.now() };
        await request((await store('readwrite')).put(slot));
        document.body.dataset.keptAt = String(slot.keptAt);
      }), kPauseMs);
    },
    forget: async (name) => request((await store('readwrite')).delete(name)),
  };
}
