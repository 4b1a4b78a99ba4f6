// The reader's page: the canvas, pointer and keys into the program's input
// queue, the music (libopenmpt as an AudioWorklet, from chiptune3), the
// reader's own files in the browser's storage, and saved files as downloads.
// The program itself is zp51.js / zp51.wasm; it calls Module.zpPage.
import { ChiptuneJsPlayer } from './chiptune3/chiptune3.js'

const canvas = document.getElementById('screen')
const stage = document.getElementById('stage')
const statusLine = document.getElementById('status')
const context2d = canvas.getContext('2d', { alpha: false })

const kPictureWidth = 640  // pointer positions and the layout box: the 640x480 picture
const kPictureHeight = 480
const kMove = 1, kButtons = 2, kKey = 3, kWheel = 4
const kNamedKeys = { Escape: 0x011B, Enter: 0x1C0D, Backspace: 0x0E08 }
// The cursor and page keys as the BIOS queues them (scan code, ASCII 0): the
// program turns them into the events of the matching clicks.
const kReaderKeys = {
  ArrowLeft: 0x4B00, ArrowRight: 0x4D00, ArrowUp: 0x4800, ArrowDown: 0x5000,
  PageUp: 0x4900, PageDown: 0x5100, Home: 0x4700, End: 0x4F00,
}

// What the page's tests read (and a person debugging, from the console).
const state = window.zp51 = {
  sent: 0,            // input events queued
  taken: 0,           // input events the program has taken
  frames: 0,          // display frames shown by the program
  stableFrames: 0,    // frames in a row the program has waited with nothing changing
  width: 0, height: 0,
  setupAt: null,      // ms after navigation when the program first waited for input
  ended: null,        // the program's exit code once it has ended
  offered: [],        // names of files offered as downloads
  kept: [],           // names of files kept in the browser's storage
  audioLevel: () => music.level(),
  volumes: () => music.volumes,  // [ms, gain] the program set since the last tune started
  pixels: () => {
    const data = context2d.getImageData(0, 0, canvas.width, canvas.height).data
    let text = ''
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000))
    return { width: canvas.width, height: canvas.height, rgba: btoa(text) }
  },
}

// ---- Input ----
const queue = []
let wake = null  // ends the program's wait early
function push(event) {
  if (wake) wake()
  // Consecutive pointer moves need only the last position.
  if (event[0] === kMove && queue.length && queue[queue.length - 1][0] === kMove) {
    queue[queue.length - 1] = event
    return
  }
  queue.push(event)
  state.sent++
}

function toPicture(e) {
  const r = canvas.getBoundingClientRect()
  const x = Math.floor((e.clientX - r.left) * kPictureWidth / r.width)
  const y = Math.floor((e.clientY - r.top) * kPictureHeight / r.height)
  return [Math.min(Math.max(x, 0), kPictureWidth - 1), Math.min(Math.max(y, 0), kPictureHeight - 1)]
}

// DOM's button bits are the mouse driver's: 1 left, 2 right, 4 middle.
let buttons = 0
function pointer(e) {
  const [x, y] = toPicture(e)
  const now = e.buttons & 7
  if (now !== buttons) {
    buttons = now
    push([kButtons, now, x, y])
  } else {
    push([kMove, x, y])
  }
}
canvas.addEventListener('pointermove', pointer)
canvas.addEventListener('pointerdown', e => {
  canvas.setPointerCapture(e.pointerId)
  canvas.focus()
  startAudio()
  pointer(e)
  e.preventDefault()
})
canvas.addEventListener('pointerup', pointer)
canvas.addEventListener('pointercancel', pointer)
canvas.addEventListener('contextmenu', e => e.preventDefault())
// The wheel turns pages: one step per notch, towards the user positive.
canvas.addEventListener('wheel', e => {
  if (e.deltaY !== 0) push([kWheel, e.deltaY > 0 ? 1 : -1])
  e.preventDefault()
}, { passive: false })

window.addEventListener('keydown', e => {
  startAudio()
  if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) {
    if (!e.repeat) toggleFullscreen()
  } else if (e.key === 'F12') {
    if (!e.repeat) screenshot()
  } else if (kNamedKeys[e.key] !== undefined) {
    push([kKey, kNamedKeys[e.key]])
  } else if (kReaderKeys[e.key] !== undefined) {
    push([kKey, kReaderKeys[e.key]])
  } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
    // Printable ASCII reaches the keyboard services as typed.
    const c = e.key.charCodeAt(0)
    if (c < 0x20 || c >= 0x7F) return
    push([kKey, c])
  } else {
    return
  }
  e.preventDefault()
})

// ---- The picture ----
let image = null
let stretchedMode = true
function layout() {
  // The 640x480 box at the largest whole multiple that fits, else fitted;
  // 320x200 and 640x400 fill it at 4:3 as on a monitor.
  const box = stage.getBoundingClientRect()
  const ratio = window.devicePixelRatio || 1
  const w = box.width * ratio, h = box.height * ratio
  const scale = Math.floor(Math.min(w / kPictureWidth, h / kPictureHeight))
  let outW, outH
  if (scale >= 1) {
    outW = kPictureWidth * scale
    outH = kPictureHeight * scale
  } else {
    outW = Math.min(w, h * kPictureWidth / kPictureHeight)
    outH = outW * kPictureHeight / kPictureWidth
  }
  canvas.style.width = `${outW / ratio}px`
  canvas.style.height = `${outH / ratio}px`
}
window.addEventListener('resize', layout)
document.addEventListener('fullscreenchange', layout)

function present(view, width, height, stretched) {
  if (!image || image.width !== width || image.height !== height) {
    canvas.width = width
    canvas.height = height
    image = context2d.createImageData(width, height)
    state.width = width
    state.height = height
  }
  if (stretched !== stretchedMode) stretchedMode = stretched
  image.data.set(view)
  context2d.putImageData(image, 0, 0)
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {})
  else stage.requestFullscreen().catch(() => {})
}

// ---- Files: downloads and the browser's storage ----
function offer(name, data) {
  const url = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }))
  const link = document.createElement('a')
  link.href = url
  link.download = name
  link.textContent = name
  link.style.color = '#8cf'
  statusLine.append(' ', link)
  link.click()
  state.offered.push(name)
}

let screenshotNumber = 0
function screenshot() {
  // As the window's screenshot: 320x200 at 4:3 as 640x480, pixels kept sharp.
  const shot = document.createElement('canvas')
  shot.width = canvas.width === 320 ? 640 : canvas.width
  shot.height = canvas.width === 320 ? 480 : canvas.height
  const c = shot.getContext('2d')
  c.imageSmoothingEnabled = false
  c.drawImage(canvas, 0, 0, shot.width, shot.height)
  shot.toBlob(blob => {
    if (!blob) return
    blob.arrayBuffer().then(data => offer(`zp51-shot-${String(screenshotNumber++).padStart(3, '0')}.png`, data))
  }, 'image/png')
}
document.getElementById('fullscreen').addEventListener('click', toggleFullscreen)
document.getElementById('screenshot').addEventListener('click', screenshot)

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

function issueFingerprint(bytes) {
  let hash = 0x811c9dc5
  for (let i = Math.max(0, bytes.length - 4096); i < bytes.length; i++) hash = Math.imul(hash ^ bytes[i], 0x01000193) >>> 0
  return `${bytes.length}-${hash.toString(16)}`
}

// ---- Music ----
const music = {
  player: null,
  ready: false,
  module: null,   // the bytes last started, until the player is ready
  context: null,
  gain: 1,
  volumes: [],
  analyser: null,
  level() {
    // A suspended context sends nothing out (its analyser keeps the last block).
    if (!this.analyser || this.context.state !== 'running') return 0
    const samples = new Float32Array(this.analyser.fftSize)
    this.analyser.getFloatTimeDomainData(samples)
    let peak = 0
    for (const v of samples) peak = Math.max(peak, Math.abs(v))
    return peak
  },
}

function audioAvailable() {
  return typeof AudioContext !== 'undefined' && typeof AudioWorkletNode !== 'undefined'
}

// Browsers let audio start only from a click or a key.
function startAudio() {
  if (music.player || !audioAvailable()) return
  const context = music.context = new AudioContext()
  music.player = new ChiptuneJsPlayer({ context, repeatCount: -1 })
  music.player.onInitialized(() => {
    music.player.gain.connect(context.destination)
    music.analyser = context.createAnalyser()
    music.player.gain.connect(music.analyser)
    music.ready = true
    // The worklet reports its position after every 128 samples; nothing here
    // needs it, and handling it would cost the page's thread for nothing.
    music.player.processNode.port.onmessage = null
    music.player.setVol(music.gain)
    if (music.module) music.player.play(music.module)
    else context.suspend().catch(() => {})
  })
  context.resume().catch(() => {})
}

// Without a tune the audio thread rests; after the first click or key the
// page may start it again at any time.
function audioRunning(on) {
  if (!music.context) return
  if (on) music.context.resume().catch(() => {})
  else music.context.suspend().catch(() => {})
}

// ---- The program's calls ----
const page = {
  takeInput() {
    if (!queue.length) return null
    state.taken++
    return queue.shift()
  },
  present,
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
  },
  fileClosed(path, name, own) {
    const data = Module.FS.readFile(path)
    if (own) storage.keep(name, data)
    else offer(name, data)
  },
  ended(code) {
    state.ended = code
    statusLine.textContent = 'The reader has ended. Reload the page to read again.'
  },
  audioAvailable,
  musicPlay(bytes) {
    music.volumes = []
    music.module = bytes.buffer
    if (music.ready) {
      audioRunning(true)
      music.player.play(music.module)
    }
  },
  musicVolume(gain) {
    music.gain = gain
    music.volumes.push([performance.now(), gain])
    if (music.ready) music.player.setVol(gain)
  },
  musicStop() {
    music.module = null
    if (music.ready) {
      music.player.stop()
      audioRunning(false)
    }
  },
}

function fail(message) {
  statusLine.textContent = message
  console.error(message)
}

// ---- Start: the issue and the kept files into /issue, then the program ----
layout()
const issueBytes = fetch(new URL('ZP%2351.EXE', location.href)).then(response => {
  if (!response.ok) throw new Error(`ZP#51.EXE: ${response.status} ${response.statusText}`)
  return response.arrayBuffer()
})
const database = storage.open()
let Module = null
createZp51({
  zpPage: page,
  preRun: [m => {
    Module = m
    m.addRunDependency('issue')
    Promise.all([issueBytes, database]).then(async ([exe, db]) => {
      const bytes = new Uint8Array(exe)
      storage.db = db
      storage.prefix = `${location.pathname.replace(/[^/]*$/, '')}|${issueFingerprint(bytes)}|`
      const kept = await storage.load()
      m.FS.mkdir('/issue')
      m.FS.writeFile('/issue/ZP#51.EXE', bytes)
      for (const file of kept) m.FS.writeFile(`/issue/${file.name}`, file.data)
      statusLine.textContent = 'ZEPHYRILLON #51'
      m.removeRunDependency('issue')
    }).catch(e => fail(`The issue could not be loaded: ${e.message}`))
  }],
}).catch(e => fail(`The reader could not start: ${e}`))
