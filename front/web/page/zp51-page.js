// The reader's page: the program (zp51.js / zp51.wasm, which calls
// Module.zpPage) with its frame on a canvas, input from the mouse, touch and
// keys, the music, the reader's own files in the browser's storage, saved
// files as downloads, the text on show as real text, and the page's own
// furniture (loading, endings, help, offline).
import { createView, kPictureWidth, kPictureHeight } from './zp51-view.js'
import { attachInput, kMove, kButtons, kKey, kLeft, kRight, kEscape } from './zp51-input.js'
import { createMusic } from './zp51-music.js'
import './zp51-facts.js'

const $ = id => document.getElementById(id)
const statusLine = $('status')
const kTitleColour = 0xFE
const kTextColumns = 80
const kKeptDownloads = 5
const kLongPressMs = 500

const music = createMusic()
const view = createView({ screen: $('screen'), view: $('view'), stage: $('stage'), onLayout: sized })

// What the page's tests read (and a person debugging, from the console).
const state = window.zp51 = {
  sent: 0,            // input events queued
  taken: 0,           // input events the program has taken
  frames: 0,          // display frames shown by the program
  stableFrames: 0,    // frames in a row the program has waited with nothing changing
  width: 0, height: 0,
  setupAt: null,      // ms after navigation when the program first waited for input
  firstFrameAt: null, // ms after navigation when the first frame was shown
  ended: null,        // the program's exit code once it has ended
  offered: [],        // names of files offered as downloads
  kept: [],           // names of files kept in the browser's storage
  loaded: [],         // names of files found in the storage at the start
  storageKey: '',     // what the kept files of this page and issue are filed under
  latency: [],        // [kind, ms] from an input event to the frame after the change it made
  text: '',           // the text on show, as the page mirrors it
  musicFetched: () => music.fetched,
  view: view.size,
  audioLevel: () => music.level(),
  volumes: () => music.volumes,
  pixels: () => {
    const screen = $('screen')
    const data = view.screenContext.getImageData(0, 0, screen.width, screen.height).data
    let text = ''
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000))
    return { width: screen.width, height: screen.height, rgba: btoa(text) }
  },
}

// ---- Input ----
const queue = []
let wake = null  // ends the program's wait early
let pendingInputs = []  // inputs of each kind whose change is not shown yet
const kKindNames = { [kMove]: 'move', [kButtons]: 'button', [kKey]: 'key', 4: 'wheel' }
function send(event, timeStamp = performance.now()) {
  if (state.ended !== null) return
  const kind = kKindNames[event[0]]
  if (!pendingInputs.some(p => p.kind === kind)) pendingInputs.push({ kind, at: timeStamp })
  // Consecutive pointer moves need only the last position.
  if (event[0] === kMove && queue.length && queue[queue.length - 1][0] === kMove) {
    queue[queue.length - 1] = event
  } else {
    queue.push(event)
    state.sent++
  }
  // Then the program's wait ends (it resumes at once and takes the queue).
  if (wake) wake()
}

function click(x, y, button) {
  send([kMove, x, y])
  send([kButtons, button, x, y])
  send([kButtons, 0, x, y])
}

let musicHintShown = false
function gesture() {
  music.gesture()
  if (musicHintShown) {
    musicHintShown = false
    statusLine.textContent = kTitle
  }
}

function shortcuts(e) {
  if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) {
    if (!e.repeat) toggleFullscreen()
    return true
  }
  if (e.key === 'F12') {
    if (!e.repeat) screenshot()
    return true
  }
  return false
}

attachInput({ view: $('view'), toPicture: view.toPicture, send, onGesture: gesture, shortcuts,
  backLeaves: () => contentsTitles().length > 0 })

// ---- The picture ----
function present(pixels, width, height) {
  view.present(pixels, width, height)
  state.width = width
  state.height = height
  if (state.firstFrameAt === null) {
    state.firstFrameAt = performance.now()
    afterFirstFrame()
  }
  if (pendingInputs.length) {
    const inputs = pendingInputs
    pendingInputs = []
    requestAnimationFrame(() => {
      for (const input of inputs) state.latency.push([input.kind, performance.now() - input.at])
    })
  }
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {})
  else $('stage').requestFullscreen().catch(() => {})
}

// Row height of the picture in CSS pixels decides whether the titles and
// buttons are offered as a list of large targets below it.
function sized(size) {
  const rowHeight = size.cssHeight / 30
  const coarsePortrait = matchMedia('(pointer: coarse)').matches && innerHeight > innerWidth
  targets.wanted = rowHeight < 10 || coarsePortrait
  renderTargets()
}

$('whole').checked = view.wholeOnly()
$('whole').addEventListener('change', e => view.setWholeOnly(e.target.checked))
$('fullscreen').addEventListener('click', toggleFullscreen)
$('screenshot').addEventListener('click', () => screenshot())
for (const [button, dialog] of [['help-button', 'help'], ['about-button', 'about']]) {
  $(button).addEventListener('click', () => $(dialog).showModal())
}

// ---- The text on show: a live region, keys and targets from it ----
let screenText = []      // 30 lines of 80 characters
let screenColours = null // the ink of each cell
function showText(text, colours) {
  screenText = text.split('\n').slice(0, 30).map(line => Array.from(line))
  screenColours = colours
  let lines = screenText.map(line => line.join('').trimEnd())
  // A contents page reads column by column, as its titles run.
  const titles = contentsTitles()
  if (titles.length) lines = [lines[4].trim(), '', ...titles.map(([text]) => text)]
  while (lines.length && !lines[lines.length - 1]) lines.pop()
  while (lines.length && !lines[0]) lines.shift()
  const mirrored = lines.join('\n')
  if (mirrored !== state.text) {
    state.text = mirrored
    $('text').textContent = mirrored
  }
  keys.offered = screenKeys()
  // A text-mode screen is laid out in columns and boxes: its lines stay whole
  // and scroll sideways rather than wrap into each other.
  $('text').classList.toggle('laid-out', !(screenColours && screenColours.some(c => c !== 0)))
  keys.shown = false
  renderKeys()
  renderTargets()
}

// The contents titles on show: [text, column, row, heading] of each non-blank
// title; a heading is the one underlined by a row of '-'.
function contentsTitles() {
  if (!screenColours) return []
  const titles = []
  const titleAt = (column, row) => row < 26 && screenColours[row * kTextColumns + column] === kTitleColour
    ? screenText[row].slice(column, column + 31).join('').trim() : ''
  for (const column of [4, 44]) {
    for (let row = 6; row < 26; row++) {
      const text = titleAt(column, row)
      if (text && !/^-+$/.test(text)) titles.push([text, column, row, /^-+$/.test(titleAt(column, row + 1))])
    }
  }
  return titles
}

// Keys a text screen asks for: "(I/N)" style choices and "K. NAME" menu entries.
function screenKeys() {
  if (screenColours && screenColours.some(c => c !== 0)) return []
  const text = screenText.map(line => line.join('')).join('\n')
  const choice = /\(([A-Z0-9])\/([A-Z0-9])\)/.exec(text)
  if (choice) return [[choice[1], '', choice[1].charCodeAt(0)], [choice[2], '', choice[2].charCodeAt(0)]]
  const found = []
  for (const line of text.split('\n')) {
    for (const m of line.matchAll(/(?:^|\s)(ESC|[0-9A-Z])\. (\S+(?: \S+)*)/g)) {
      found.push([m[1] === 'ESC' ? 'Esc' : m[1], m[2], m[1] === 'ESC' ? kEscape : m[1].charCodeAt(0)])
    }
  }
  // In the order of the keys: digits, letters, then Esc.
  const rank = ([label]) => label === 'Esc' ? 99 : parseInt(label, 36)
  return found.length >= 2 ? found.sort((a, b) => rank(a) - rank(b)) : []
}

const keys = { offered: [], shown: false, rendered: '' }
function renderKeys() {
  const box = $('keys')
  const wanted = keys.shown && state.ended === null ? keys.offered : []
  const signature = JSON.stringify(wanted)
  if (signature === keys.rendered) return
  keys.rendered = signature
  box.replaceChildren(...wanted.map(([label, name, code]) => {
    const b = document.createElement('button')
    b.type = 'button'
    b.className = 'key'
    b.dataset.key = label
    b.append(label)
    if (name) {
      const span = document.createElement('span')
      span.className = 'name'
      span.textContent = name
      b.append(span)
    }
    b.setAttribute('aria-label', name ? `${label}: ${name}` : `Key ${label}`)
    b.addEventListener('click', () => { gesture(); send([kKey, code]) })
    return b
  }))
  box.hidden = wanted.length === 0
  view.layout()
}

// The bar's six buttons: what each is, and the middle of its picture.
const kBarButtons = [
  ['◄ Previous', 60], ['► Next', 164], ['Contents', 268], ['Save (disk)', 372], ['Music (ZENE)', 476], ['Exit', 580],
]
const kBarY = 448
const targets = { wanted: false, rendered: '' }

// A large target: a tap or Enter is a left click at its point, a long press the right button.
function target(label, x, y) {
  const b = document.createElement('button')
  b.type = 'button'
  b.textContent = label
  let timer = 0, long = false
  b.addEventListener('pointerdown', e => {
    if (e.pointerType === 'mouse' && e.button !== 0) return
    long = false
    timer = setTimeout(() => { long = true; gesture(); click(x, y, kRight) }, kLongPressMs)
  })
  const cancel = () => clearTimeout(timer)
  b.addEventListener('pointerup', cancel)
  b.addEventListener('pointerleave', cancel)
  b.addEventListener('pointercancel', cancel)
  b.addEventListener('contextmenu', e => e.preventDefault())
  b.addEventListener('click', () => {
    if (long) { long = false; return }
    gesture()
    click(x, y, kLeft)
  })
  return b
}

function renderTargets() {
  const graphics = screenColours && screenColours.some(c => c !== 0)
  const on = targets.wanted && graphics && state.ended === null
  const titles = on ? contentsTitles() : []
  const signature = JSON.stringify([on, titles])
  if (signature === targets.rendered) return
  targets.rendered = signature
  $('targets').hidden = !on
  $('target-buttons').replaceChildren(...(on ? kBarButtons.map(([label, x]) => target(label, x, kBarY)) : []))
  $('target-titles').replaceChildren(...titles.map(([text, column, row, heading]) => {
    const item = document.createElement('li')
    if (heading) {
      item.className = 'heading'
      item.textContent = text
      return item
    }
    const button = target(text, 8 * column + 12, 16 * row + 8)
    button.dataset.cell = `${column},${row}`
    item.append(button)
    return item
  }))
}

// ---- Files: downloads and the browser's storage ----
const downloadLinks = []
function offer(name, data) {
  const url = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }))
  const link = document.createElement('a')
  link.href = url
  link.download = name
  link.textContent = name
  const box = $('downloads')
  if (box.hidden) {
    box.hidden = false
    view.layout()
  }
  box.append(link)
  link.click()
  state.offered.push(name)
  downloadLinks.push(link)
  // The latest few stay to click again; the others go, and their data with them.
  while (downloadLinks.length > kKeptDownloads) {
    const old = downloadLinks.shift()
    old.remove()
    URL.revokeObjectURL(old.href)
  }
}

let screenshotNumber = 0
function screenshot() {
  // As the window's screenshot: 320x200 at 4:3 as 640x480, pixels kept sharp.
  const screen = $('screen')
  const shot = document.createElement('canvas')
  shot.width = screen.width === 320 ? 640 : screen.width
  shot.height = screen.width === 320 ? 480 : screen.height
  const c = shot.getContext('2d')
  c.imageSmoothingEnabled = false
  c.drawImage(screen, 0, 0, shot.width, shot.height)
  shot.toBlob(blob => {
    if (!blob) return
    blob.arrayBuffer().then(data => offer(`zp51-shot-${String(screenshotNumber++).padStart(3, '0')}.png`, data))
  }, 'image/png')
}

// The reader's own files (configuration, unpacked modules) are kept per page
// folder and issue, so a second visit of the same issue asks nothing.
const storage = {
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
    state.kept.push(name)
    if (this.db) this.db.transaction('files', 'readwrite').objectStore('files').put(data, this.prefix + name)
  },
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

// ---- Endings ----
const programSaid = []  // what the program wrote to its standard error
function notice(parts) {
  const box = $('notice')
  box.replaceChildren(...parts)
  box.hidden = false
  view.layout()
}
function readAgainButton() {
  const b = document.createElement('button')
  b.type = 'button'
  b.textContent = 'Read again'
  b.addEventListener('click', () => location.reload())
  return b
}
function fail(message) {
  statusLine.textContent = 'The reader could not start'
  hideProgress()
  const text = document.createElement('span')
  text.textContent = message
  notice([text, readAgainButton()])
  console.error(message)
}

// ---- The program's calls ----
const page = {
  takeInput() {
    if (!queue.length) return null
    state.taken++
    return queue.shift()
  },
  present(pixels, width, height) { present(pixels, width, height) },
  wait(ms, wakeUp) {
    let timer = 0
    const done = () => {
      clearTimeout(timer)
      wake = null
      wakeUp()
    }
    timer = setTimeout(done, ms)
    wake = done  // new input ends the wait
  },
  frame(stable) {
    state.frames++
    state.stableFrames = stable
    if (stable > 0 && state.setupAt === null) state.setupAt = performance.now()
    if (stable > 0 && !keys.shown && keys.offered.length) {
      keys.shown = true
      renderKeys()
    }
  },
  showText,
  fileClosed(path, name, own) {
    const data = Module.FS.readFile(path)
    if (own) storage.keep(name, data)
    else offer(name, data)
  },
  ended(code) {
    state.ended = code
    renderKeys()
    renderTargets()
    const said = programSaid.join(' ').trim()
    statusLine.textContent = 'The reader has ended.'
    const text = document.createElement('span')
    text.textContent = said ? `The reader has ended: ${said}` : 'The reader has ended.'
    notice([text, readAgainButton()])
    $('view').style.cursor = 'default'
  },
  audioAvailable: () => music.available(),
  musicPlay(bytes) { music.play(bytes) },
  musicVolume(gain) { music.volume(gain) },
  musicStop() { music.stop() },
}

// ---- Loading, with the bytes and the step in sight ----
const kTitle = 'ZEPHYRILLON #51'
const progress = { files: new Map() }
function showProgress(step) {
  let received = 0, total = 0, known = true
  for (const f of progress.files.values()) {
    received += f.received
    if (f.total) total += f.total
    else known = false
  }
  const kb = Math.round(received / 1024)
  $('progress-step').textContent = known && total
    ? `${step}: ${kb} of ${Math.round(total / 1024)} KB` : `${step}: ${kb} KB`
  const bar = $('progress-bar')
  if (known && total) bar.value = Math.min(1, received / total)
  else bar.removeAttribute('value')
}
function hideProgress() {
  $('progress').hidden = true
  view.layout()
}

// Fetches a file of the page, counting its bytes as they come.
async function fetchCounted(name, step) {
  const response = await fetch(new URL(name, location.href))
  if (!response.ok) throw new Error(`${decodeURIComponent(name)}: ${response.status} ${response.statusText}`)
  // A compressed answer's length is not the length of what it gives.
  const length = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0
  const entry = { received: 0, total: length }
  progress.files.set(name, entry)
  if (!response.body) return new Uint8Array(await response.arrayBuffer())
  const reader = response.body.getReader()
  const chunks = []
  for (;;) {
    const { done, value } = await reader.read()
    if (done) break
    chunks.push(value)
    entry.received += value.length
    showProgress(step)
  }
  const bytes = new Uint8Array(entry.received)
  let at = 0
  for (const c of chunks) { bytes.set(c, at); at += c.length }
  return bytes
}

function afterFirstFrame() {
  hideProgress()
  statusLine.textContent = kTitle
  if (music.available() && !music.context) {
    statusLine.textContent = `${kTitle} · music starts with your first click, tap or key`
    musicHintShown = true
  }
  registerOffline()
}

// ---- Offline: the service worker keeps the page, the program, the issue
// and the music player, and says when a new version has come ----
function registerOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return
  navigator.serviceWorker.addEventListener('message', e => {
    if (e.data && e.data.zp51 === 'updated') {
      const text = document.createElement('span')
      text.textContent = 'A new version of this page is here: reload to read it.'
      const b = document.createElement('button')
      b.type = 'button'
      b.textContent = 'Reload'
      b.addEventListener('click', () => location.reload())
      notice([text, b])
    }
  })
  navigator.serviceWorker.register('zp51-sw.js').then(() => navigator.serviceWorker.ready).then(registration => {
    if (registration.active) registration.active.postMessage({ zp51: 'check' })
  }).catch(e => console.warn(`offline copy not available: ${e}`))
}

// ---- Start: the issue and the kept files into /issue, then the program ----
view.layout()
showProgress('Fetching the reader and the issue')
const programBytes = fetchCounted('zp51.wasm', 'Fetching the reader and the issue')
const kProgramFileName = globalThis.zp51Facts.programFileName
const issueBytes = fetchCounted(encodeURIComponent(kProgramFileName), 'Fetching the reader and the issue')
const database = storage.open()
let Module = null

function start() {
  if (typeof createZp51 !== 'function') {
    fail('The reader could not start: zp51.js did not load.')
    return
  }
  programBytes.then(wasm => {
    $('progress-step').textContent = 'Starting the reader'
    return createZp51({
      zpPage: page,
      wasmBinary: wasm,
      printErr: line => { programSaid.push(line); console.warn(line) },
      preRun: [m => {
        Module = m
        m.addRunDependency('issue')
        Promise.all([issueBytes, database]).then(async ([bytes, db]) => {
          storage.db = db
          state.storageKey = issueKey(bytes)
          storage.prefix = `${location.pathname.replace(/[^/]*$/, '')}|${state.storageKey}|`
          const kept = await storage.load()
          m.FS.mkdir('/issue')
          m.FS.writeFile(`/issue/${kProgramFileName}`, bytes)
          for (const file of kept) {
            m.FS.writeFile(`/issue/${file.name}`, file.data)
            state.loaded.push(file.name)
          }
          m.removeRunDependency('issue')
        }).catch(e => fail(`The issue could not be loaded: ${e.message}`))
      }],
    })
  }).catch(e => fail(`The reader could not start: ${e.message || e}`))
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start)
else start()
