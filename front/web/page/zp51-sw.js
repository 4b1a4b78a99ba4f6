// The offline copy: after the first frame the page asks this worker to keep
// the page, the program, the issue and the music player. The copy is one
// cache per version (named by a hash of all its bytes); requests are answered
// from the complete copy, so a reload offline reaches the contents page. Each
// visit checks the files again: when they differ, the new set is stored
// whole, replaces the old, and the page is told "new version: reload".
importScripts('zp51-facts.js')
// The page's files (the build's list, zp51-facts.js) and the program.
const kFiles = [
  ...globalThis.zp51Facts.offlineFiles, encodeURIComponent(globalThis.zp51Facts.programFileName),
]
const kPrefix = `zp51|${new URL('./', self.location).pathname}|`
const kComplete = '__zp51-complete'

self.addEventListener('install', () => self.skipWaiting())
self.addEventListener('activate', event => event.waitUntil(self.clients.claim()))

// The complete copy's cache, or null.
async function currentCopy() {
  for (const name of await caches.keys()) {
    if (!name.startsWith(kPrefix)) continue
    const cache = await caches.open(name)
    if (await cache.match(kComplete)) return { name, cache }
  }
  return null
}

function hashBytes(hash, bytes) {
  for (let i = 0; i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193)
  return hash >>> 0
}

let checking = null
async function check() {
  const fetched = []
  let hash = 0x811c9dc5, length = 0
  for (const name of kFiles) {
    const url = new URL(name, self.registration.scope)
    const response = await fetch(url, { cache: 'no-cache' })
    if (!response.ok) {
      if (name.endsWith('.png') || name.endsWith('.webmanifest')) continue  // furniture may be missing
      throw new Error(`${name}: ${response.status}`)
    }
    const bytes = new Uint8Array(await response.clone().arrayBuffer())
    hash = hashBytes(hash, bytes)
    length += bytes.length
    fetched.push([url, response])
  }
  const version = `${kPrefix}${length}-${hash.toString(16)}`
  const current = await currentCopy()
  if (current && current.name === version) return
  // A partial copy of an earlier attempt is not trusted.
  await caches.delete(version)
  const cache = await caches.open(version)
  for (const [url, response] of fetched) await cache.put(url, response)
  await cache.put(kComplete, new Response(version))
  for (const name of await caches.keys()) {
    if (name.startsWith(kPrefix) && name !== version) await caches.delete(name)
  }
  if (current) {
    for (const client of await self.clients.matchAll({ type: 'window' })) client.postMessage({ zp51: 'updated' })
  }
}

self.addEventListener('message', event => {
  if (!event.data || event.data.zp51 !== 'check') return
  if (!checking) checking = check().catch(e => console.warn(`offline copy not updated: ${e}`)).finally(() => { checking = null })
  event.waitUntil(checking)
})

self.addEventListener('fetch', event => {
  const request = event.request
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return
  event.respondWith((async () => {
    const copy = await currentCopy()
    if (copy) {
      const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope) : request
      const kept = await copy.cache.match(key, { ignoreSearch: true })
      if (kept) return kept
    }
    return fetch(request)
  })())
})
