// The reader's page: fetches the program (zp51.js / zp51.wasm) and the issue,
// starts the program and answers its calls (Module.zpPage): the input queue,
// its frames, its files and its end. The parts, by job: the picture and the
// page's layout (zp51-view.js), input and touch (zp51-input.js), the music
// (zp51-music.js), the text on show with the keys and targets taken from it
// (zp51-text.js), the page's furniture: progress, notices, downloads, dialogs
// (zp51-overlays.js), the browser's storage and the offline copy
// (zp51-storage.js), and the reader's key codes and file names
// (zp51-facts.js, written by the build).
import { createView } from './zp51-view.js'
import { attachInput, kMove, kButtons, kKey } from './zp51-input.js'
import { createMusic } from './zp51-music.js'
import { createScreenText } from './zp51-text.js'
import { createOverlays } from './zp51-overlays.js'
import { createStorage, issueKey, registerOffline } from './zp51-storage.js'
import './zp51-facts.js'

const $ = id => document.getElementById(id)
const statusLine = $('status')

const music = createMusic()
const view = createView({ screen: $('screen'), view: $('view'), stage: $('stage'), onLayout: size => text.sized(size) })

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

const overlays = createOverlays({ layout: view.layout, offered: name => state.offered.push(name) })
const text = createScreenText({ state, send, click, gesture, layout: view.layout })
attachInput({ view: $('view'), toPicture: view.toPicture, send, onGesture: gesture, shortcuts,
  backLeaves: () => text.contentsTitles().length > 0 })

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

$('whole').checked = view.wholeOnly()
$('whole').addEventListener('change', e => view.setWholeOnly(e.target.checked))
$('fullscreen').addEventListener('click', toggleFullscreen)
$('screenshot').addEventListener('click', () => screenshot())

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
    blob.arrayBuffer().then(data => overlays.offer(`zp51-shot-${String(screenshotNumber++).padStart(3, '0')}.png`, data))
  }, 'image/png')
}

// ---- Endings ----
const programSaid = []  // what the program wrote to its standard error
function fail(message) {
  statusLine.textContent = 'The reader could not start'
  overlays.progress.hide()
  overlays.ending(message)
  console.error(message)
}

// ---- The program's calls ----
const storage = createStorage()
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
    if (stable > 0) text.offerKeys()
  },
  showText: (screenText, colours) => text.showText(screenText, colours),
  fileClosed(path, name, own) {
    const data = Module.FS.readFile(path)
    if (own) {
      state.kept.push(name)
      storage.keep(name, data)
    } else {
      overlays.offer(name, data)
    }
  },
  ended(code) {
    state.ended = code
    text.ended()
    const said = programSaid.join(' ').trim()
    statusLine.textContent = 'The reader has ended.'
    overlays.ending(said ? `The reader has ended: ${said}` : 'The reader has ended.')
    $('view').style.cursor = 'default'
  },
  audioAvailable: () => music.available(),
  musicPlay(bytes) { music.play(bytes) },
  musicVolume(gain) { music.volume(gain) },
  musicStop() { music.stop() },
}

// ---- Loading ----
const kTitle = 'ZEPHYRILLON #51'

// Fetches a file of the page, counting its bytes as they come.
async function fetchCounted(name, step) {
  const response = await fetch(new URL(name, location.href))
  if (!response.ok) throw new Error(`${decodeURIComponent(name)}: ${response.status} ${response.statusText}`)
  // A compressed answer's length is not the length of what it gives.
  const length = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0
  const entry = { received: 0, total: length }
  overlays.progress.files.set(name, entry)
  if (!response.body) return new Uint8Array(await response.arrayBuffer())
  const reader = response.body.getReader()
  const chunks = []
  for (;;) {
    const { done, value } = await reader.read()
    if (done) break
    chunks.push(value)
    entry.received += value.length
    overlays.progress.show(step)
  }
  const bytes = new Uint8Array(entry.received)
  let at = 0
  for (const c of chunks) { bytes.set(c, at); at += c.length }
  return bytes
}

function afterFirstFrame() {
  overlays.progress.hide()
  statusLine.textContent = kTitle
  if (music.available() && !music.context) {
    statusLine.textContent = `${kTitle} · music starts with your first click, tap or key`
    musicHintShown = true
  }
  registerOffline(overlays.newVersion)
}

// ---- Start: the issue and the kept files into /issue, then the program ----
view.layout()
overlays.progress.show('Fetching the reader and the issue')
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
    overlays.progress.step('Starting the reader')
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
