// What the page keeps in the browser: the reader's own files (configuration,
// unpacked modules) in IndexedDB, per page folder and issue, so a second
// visit of the same issue asks nothing; and the offline copy that the service
// worker (zp51-sw.js) keeps of the page, the program, the issue and the music
// player.

export function createStorage() {
  return {
    db: null,
    prefix: '',
    open() {
      return new Promise(resolve => {
        let request
        try { request = indexedDB.open('zp51', 1) } catch (e) { resolve(null); return }
        request.onupgradeneeded = () => request.result.createObjectStore('files')
        request.onsuccess = () => resolve(request.result)
        request.onerror = () => resolve(null)
      })
    },
    load() {
      if (!this.db) return Promise.resolve([])
      return new Promise(resolve => {
        const range = IDBKeyRange.bound(this.prefix, this.prefix + '\uffff')
        const files = []
        const request = this.db.transaction('files').objectStore('files').openCursor(range)
        request.onsuccess = () => {
          const cursor = request.result
          if (!cursor) { resolve(files); return }
          files.push({ name: cursor.key.slice(this.prefix.length), data: cursor.value })
          cursor.continue()
        }
        request.onerror = () => resolve(files)
      })
    },
    keep(name, data) {
      if (this.db) this.db.transaction('files', 'readwrite').objectStore('files').put(data, this.prefix + name)
    },
  }
}

// A 64-bit hash of the whole issue file (two multiplicative lanes), so two
// issues that differ in any byte keep their files apart. Plain arithmetic:
// plain HTTP has no crypto.subtle.
export function issueKey(bytes) {
  let a = 0xdeadbeef ^ bytes.length, b = 0x41c6ce57 ^ bytes.length
  for (let i = 0; i < bytes.length; i++) {
    a = Math.imul(a ^ bytes[i], 2654435761)
    b = Math.imul(b ^ bytes[i], 1597334677)
  }
  a = Math.imul(a ^ (a >>> 16), 2246822507) ^ Math.imul(b ^ (b >>> 13), 3266489909)
  b = Math.imul(b ^ (b >>> 16), 2246822507) ^ Math.imul(a ^ (a >>> 13), 3266489909)
  const hex = v => (v >>> 0).toString(16).padStart(8, '0')
  return `${bytes.length}-${hex(b)}${hex(a)}`
}

// Registers the service worker and asks it to check its copy; `onUpdated` is
// called when it has stored a new version of the page.
export function registerOffline(onUpdated) {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return
  navigator.serviceWorker.addEventListener('message', e => {
    if (e.data && e.data.zp51 === 'updated') onUpdated()
  })
  navigator.serviceWorker.register('zp51-sw.js').then(() => navigator.serviceWorker.ready).then(registration => {
    if (registration.active) registration.active.postMessage({ zp51: 'check' })
  }).catch(e => console.warn(`offline copy not available: ${e}`))
}
