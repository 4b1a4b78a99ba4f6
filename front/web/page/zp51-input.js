// Mouse, touch, keys, the wheel and the back gesture, turned into the events
// of the program's input queue: [kind, a, b, c] as the program's page calls
// take them (PageCalls.h).
import './zp51-facts.js'

export const kMove = 1, kButtons = 2, kKey = 3, kWheel = 4
export const kLeft = 1, kRight = 2
// The keys as the BIOS queues them (zp51-facts.js, from the reader's own table).
const keys = globalThis.zp51Facts.keys
export const kEscape = keys.ESC
const kNamedKeys = { Escape: kEscape, Enter: keys.ENTER, Backspace: keys.BACKSPACE }
// The cursor and page keys (scan code, ASCII 0): the program turns them into
// the events of the matching clicks.
export const kReaderKeys = {
  ArrowLeft: keys.LEFT, ArrowRight: keys.RIGHT, ArrowUp: keys.UP, ArrowDown: keys.DOWN,
  PageUp: keys.PGUP, PageDown: keys.PGDN, Home: keys.HOME, End: keys.END,
}
const kLongPressMs = 500
const kSwipeCssPx = 50
const kTapSlopCssPx = 12
// One notch of the wheel in each of the DOM's delta modes: pixels, lines, pages.
const kNotch = [100, 3, 1]
const kWheelRestMs = 400  // a pause after which a part notch is forgotten

// `send(event, timeStamp)` queues an event; `toPicture` maps a client point
// to the picture; `onGesture` is told of each click, tap or key (audio may start).
export function attachInput({ view, toPicture, send, onGesture, shortcuts, backLeaves }) {
  // ---- The mouse: buttons as the driver's bits (1 left, 2 right, 4 middle) ----
  let buttons = 0
  let last = [0, 0]
  function mouse(e) {
    const point = toPicture(e.clientX, e.clientY)
    const now = e.buttons & 7
    if (now === buttons && point[0] === last[0] && point[1] === last[1]) return  // nothing new
    last = point
    if (now !== buttons) {
      buttons = now
      send([kButtons, now, point[0], point[1]], e.timeStamp)
    } else {
      send([kMove, point[0], point[1]], e.timeStamp)
    }
  }

  // ---- Touch and pen: tap, long press, swipe ----
  let touch = null  // the one finger being followed
  function click(point, button, timeStamp) {
    send([kMove, point[0], point[1]], timeStamp)
    send([kButtons, button, point[0], point[1]], timeStamp)
    send([kButtons, 0, point[0], point[1]], timeStamp)
  }
  function touchDown(e) {
    if (touch) { touch.spoilt = true; return }  // a second finger: this is no tap
    touch = { id: e.pointerId, x: e.clientX, y: e.clientY, spoilt: false, long: false }
    touch.timer = setTimeout(() => {
      if (!touch || touch.spoilt) return
      touch.long = true
      click(toPicture(touch.x, touch.y), kRight, performance.now())
    }, kLongPressMs)
  }
  function touchMove(e) {
    if (!touch || e.pointerId !== touch.id) return
    if (Math.hypot(e.clientX - touch.x, e.clientY - touch.y) > kTapSlopCssPx) {
      touch.spoilt = true
      clearTimeout(touch.timer)
    }
  }
  function touchUp(e, cancelled) {
    if (!touch || e.pointerId !== touch.id) return
    clearTimeout(touch.timer)
    const dx = e.clientX - touch.x, dy = e.clientY - touch.y
    const t = touch
    touch = null
    if (cancelled || t.long) return
    if (Math.abs(dx) > kSwipeCssPx && Math.abs(dx) > 1.5 * Math.abs(dy)) {
      // A swipe turns the page as the keys do: to the left for the next one.
      send([kKey, dx < 0 ? kReaderKeys.ArrowRight : kReaderKeys.ArrowLeft], e.timeStamp)
      return
    }
    if (!t.spoilt) click(toPicture(t.x, t.y), kLeft, e.timeStamp)
    // Anything else (a scroll, a diagonal or vertical drag) clicks nothing.
  }

  view.addEventListener('pointerdown', e => {
    onGesture()
    view.focus({ preventScroll: true })
    if (e.pointerType === 'mouse') {
      view.setPointerCapture(e.pointerId)
      mouse(e)
    } else {
      touchDown(e)
    }
    e.preventDefault()
  })
  view.addEventListener('pointermove', e => {
    if (e.pointerType === 'mouse') mouse(e)
    else touchMove(e)
  })
  view.addEventListener('pointerup', e => {
    if (e.pointerType === 'mouse') mouse(e)
    else touchUp(e, false)
  })
  view.addEventListener('pointercancel', e => {
    if (e.pointerType !== 'mouse') { touchUp(e, true); return }
    // The buttons come up where the pointer last was (a cancel carries no position).
    if (buttons) {
      buttons = 0
      send([kButtons, 0, last[0], last[1]], e.timeStamp)
    }
  })
  view.addEventListener('contextmenu', e => e.preventDefault())

  // ---- The wheel: deltas add up to notches, so a trackpad's many small
  // events turn a page or two, and a mouse turns one per notch ----
  let wheelSum = 0, wheelAt = 0
  view.addEventListener('wheel', e => {
    e.preventDefault()
    if (e.deltaY === 0) return
    const notch = kNotch[e.deltaMode] || kNotch[0]
    if (e.timeStamp - wheelAt > kWheelRestMs || Math.sign(e.deltaY) !== Math.sign(wheelSum)) wheelSum = 0
    wheelAt = e.timeStamp
    wheelSum += e.deltaY
    const steps = Math.trunc(wheelSum / notch)
    if (steps === 0) return
    wheelSum -= steps * notch
    send([kWheel, steps], e.timeStamp)
  }, { passive: false })

  // ---- Keys ----
  window.addEventListener('keydown', e => {
    // Enter and Space work the page's own buttons and links where they have the focus.
    const control = e.target.closest && e.target.closest('button, a, input, dialog, summary, select, textarea')
    if (control && (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape' || e.key === 'Tab')) return
    if (e.key === 'Tab' || document.querySelector('dialog[open]')) return
    onGesture()
    if (shortcuts(e)) {
      e.preventDefault()
      return
    }
    const code = keyCode(e)
    if (code === null) return
    send([kKey, code], e.timeStamp)
    e.preventDefault()
  })

  // ---- The back gesture (and the back button) goes back as Esc does ----
  // (A reload finds its entries in place.)
  if (!history.state || history.state.zp51 !== 'reading') {
    history.replaceState({ zp51: 'base' }, '')
    history.pushState({ zp51: 'reading' }, '')
  }
  // On the contents page, where Esc does nothing, back leaves the page.
  window.addEventListener('popstate', e => {
    if (!e.state || e.state.zp51 !== 'base') return
    if (backLeaves()) {
      history.back()
      return
    }
    send([kKey, kEscape], e.timeStamp)
    history.pushState({ zp51: 'reading' }, '')
  })
}

// A key's code for the program (scan << 8 | ASCII), or null for keys it takes not.
function keyCode(e) {
  if (kNamedKeys[e.key] !== undefined) return kNamedKeys[e.key]
  if (kReaderKeys[e.key] !== undefined) return kReaderKeys[e.key]
  if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
    // Printable ASCII reaches the keyboard services as typed.
    const c = e.key.charCodeAt(0)
    if (c >= 0x20 && c < 0x7F) return c
  }
  return null
}
