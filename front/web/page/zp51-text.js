// The text on show as real text: a live region with the screen's lines, the
// keys a text screen asks for offered as buttons, and on a small screen the
// contents titles and the bar's buttons listed below the picture as large
// targets.
import './zp51-facts.js'
import { kKey, kLeft, kRight, kEscape } from './zp51-input.js'

const $ = id => document.getElementById(id)
// The reader's text grid, where its contents titles stand, and its bar's
// buttons (zp51-facts.js, from the reader's own layout).
const grid = globalThis.zp51Facts.layout
const kLongPressMs = 500
// The bar's six buttons, left to right: what each is, and the middle of its picture.
const kBarButtons = ['◄ Previous', '► Next', 'Contents', 'Save (disk)', 'Music (ZENE)', 'Exit']
  .map((label, index) => [label, grid.buttonCentresX[index]])

// `state` is the page's state (its text and whether the program has ended);
// `send` queues an input event, `click` a whole click at a point; `gesture`
// is told of each press; `layout` lays the page out again.
export function createScreenText({ state, send, click, gesture, layout }) {
  let screenText = []      // the text grid's lines (30 of 80 characters)
  let screenColours = null // the ink of each cell
  const keys = { offered: [], shown: false, rendered: '' }
  const targets = { wanted: false, rendered: '' }

  function showText(text, colours) {
    screenText = text.split('\n').slice(0, grid.textRows).map(line => Array.from(line))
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
    const endRow = grid.firstTitleRow + grid.titleRows
    const titleAt = (column, row) =>
      row < endRow && screenColours[row * grid.textColumns + column] === grid.titleColour
        ? screenText[row].slice(column, column + grid.titleCells).join('').trim() : ''
    for (const column of grid.contentsColumns) {
      for (let row = grid.firstTitleRow; row < endRow; row++) {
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
    layout()
  }

  // The keys wait until the program waits for one, with the screen drawn.
  function offerKeys() {
    if (!keys.shown && keys.offered.length) {
      keys.shown = true
      renderKeys()
    }
  }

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
    $('target-buttons').replaceChildren(...(on ? kBarButtons.map(([label, x]) => target(label, x, grid.buttonCentreY)) : []))
    $('target-titles').replaceChildren(...titles.map(([text, column, row, heading]) => {
      const item = document.createElement('li')
      if (heading) {
        item.className = 'heading'
        item.textContent = text
        return item
      }
      // A cell and a half into the title, half way down its row.
      const button = target(text, grid.cellWidth * column + 12, grid.cellHeight * row + grid.cellHeight / 2)
      button.dataset.cell = `${column},${row}`
      item.append(button)
      return item
    }))
  }

  // Row height of the picture in CSS pixels decides whether the titles and
  // buttons are offered as a list of large targets below it.
  function sized(size) {
    const rowHeight = size.cssHeight / grid.textRows
    const coarsePortrait = matchMedia('(pointer: coarse)').matches && innerHeight > innerWidth
    targets.wanted = rowHeight < 10 || coarsePortrait
    renderTargets()
  }

  // After the program has ended, nothing is offered any more.
  function ended() {
    renderKeys()
    renderTargets()
  }

  return { showText, contentsTitles, offerKeys, sized, ended }
}
