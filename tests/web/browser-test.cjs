// The browser edition in the system Chromium, against the headless machine:
// the same tour of the demo issue on both, and at each step the canvas equals
// the headless machine's screenshot pixel for pixel. Then a reload asks no
// set-up question, and the music plays.
//
//   node browser-test.cjs --web build/web --headless build/front/headless/zp51-headless
//        --issue build/demo [--zpissue PATH] [--zpexport PATH] [--chromium /usr/bin/chromium]
//        [--keep DIR] [--perf]
//
// It also runs a phone (390x844, 3x, touch) through the first visit and an
// article by taps, a swipe and a long press; checks the picture's size, the
// wheel's notches, offline reloads, the live text, the storage key and the
// endings; and prints figures (input latency, load time on throttled lines,
// the page files' sizes) that it does not assert. --perf adds CPU figures.
'use strict'
const fs = require('fs')
const http = require('http')
const os = require('os')
const path = require('path')
const { spawnSync } = require('child_process')
const zlib = require('zlib')
const puppeteer = require('puppeteer-core')

function options() {
  const o = { chromium: '/usr/bin/chromium', perf: false }
  const a = process.argv.slice(2)
  for (let i = 0; i < a.length; i++) {
    const next = () => a[++i]
    if (a[i] === '--web') o.web = next()
    else if (a[i] === '--headless') o.headless = next()
    else if (a[i] === '--issue') o.issue = next()
    else if (a[i] === '--chromium') o.chromium = next()
    else if (a[i] === '--keep') o.keep = next()
    else if (a[i] === '--zpissue') o.zpissue = next()
    else if (a[i] === '--zpexport') o.zpexport = next()
    else if (a[i] === '--perf') o.perf = true
    else throw new Error(`unknown argument ${a[i]}`)
  }
  if (!o.web || !o.headless || !o.issue) throw new Error('--web, --headless and --issue are needed')
  return o
}

// The tour: keys and clicks in the headless script's form; `shot` names a
// step whose screens are compared.
const tour = [
  { shot: 'setup' },
  { key: 'i' }, { key: '1' }, { shot: 'start' },
  { click: [320, 240] }, { shot: 'contents' },
  { press: 'ArrowRight', key: 'RIGHT' }, { shot: 'next-key' }, { wheel: 'up' }, { shot: 'wheel-back' },
  { click: [160, 448] }, { click: [60, 152] }, { shot: 'article' },
  { click: [268, 448] }, { click: [160, 448, 'right'] }, { click: [60, 448] }, { click: [60, 448] },
  { click: [400, 312] }, { shot: 'picture' },
  { click: [320, 240] }, { click: [476, 448] }, { shot: 'music' }, { check: 'plays' },
  { click: [300, 248] }, { check: 'faded' }, { click: [300, 264] }, { check: 'plays' },
  { click: [476, 448] }, { shot: 'back' },
  { click: [372, 448] }, { click: [60, 152] }, { click: [372, 448] }, { shot: 'saved' },
]
const kOwnFiles = ['ZP#51.EXE', 'ZP#51.CFG', 'ZP_51_1.S3M', 'ZP_51_2.S3M', 'tour.zps']

function headlessShots(o, work, name = 'headless', steps = tour) {
  const dir = path.join(work, name)
  fs.mkdirSync(dir, { recursive: true })
  fs.copyFileSync(path.join(o.issue, 'ZP#51.EXE'), path.join(dir, 'ZP#51.EXE'))
  const lines = ['idle']
  for (const step of steps) {
    if (step.shot) lines.push(`shot ${step.shot}.png`)
    if (step.key) lines.push(`key ${step.key}`, 'idle')
    if (step.wheel) lines.push(`wheel ${step.wheel}`, 'idle')
    if (step.click) lines.push(`click ${step.click.join(' ')}`, 'idle')
  }
  fs.writeFileSync(path.join(dir, 'tour.zps'), lines.join('\n') + '\n')
  const run = spawnSync(path.resolve(o.headless), ['--quiet', 'tour.zps'], { cwd: dir, encoding: 'utf8' })
  if (run.status !== 0) throw new Error(`zp51-headless failed (${run.status}): ${run.stderr}`)
  return dir
}

// The phone's way through the same issue, as the headless machine takes it:
// keys by their buttons, the bar and a title through the list of targets,
// a swipe (the Right key), a long press (the right button).
const phoneTour = [
  { shot: 'setup' }, { key: 'i' }, { key: '1' }, { shot: 'start' },
  { click: [320, 240] }, { shot: 'contents' },
  { click: [164, 448] }, { click: [44, 152] }, { shot: 'article' },
  { key: 'RIGHT' }, { shot: 'article-next' },
  { click: [320, 240, 'right'] }, { shot: 'left' },
  { click: [44, 152] }, { key: 'ESC' }, { shot: 'back' },
]

// A static server like any host: gzip or brotli when the browser takes it,
// and `overrides` (URL path to bytes) standing in for files of the folder.
function serve(folder, overrides = new Map()) {
  const root = path.resolve(folder)
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json' }
  const packed = new Map()
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)
    let body = overrides.get(name)
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name))
    if (!body) {
      if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404)
        res.end()
        return
      }
      body = fs.readFileSync(file)
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' }
    const accepts = req.headers['accept-encoding'] || ''
    const encoding = server.compress ? (/\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null) : null
    if (encoding) {
      const key = `${encoding}|${name}|${body.length}`
      if (!packed.has(key)) packed.set(key, encoding === 'br' ? zlib.brotliCompressSync(body) : zlib.gzipSync(body, { level: 9 }))
      body = packed.get(key)
      headers['Content-Encoding'] = encoding
    }
    headers['Content-Length'] = body.length
    res.writeHead(200, headers)
    res.end(body)
  })
  server.compress = false
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)))
}

async function launch(o, work) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(work, 'profile')}`,
    '--window-size=800,640']
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox')
  return puppeteer.launch({ executablePath: o.chromium, headless: true, args, ignoreDefaultArgs: ['--headless=new'] })
}

// Waits until the program has taken all input and waits with nothing changing.
async function idle(page, frames = 3) {
  await page.waitForFunction(f => window.zp51 && zp51.taken === zp51.sent && zp51.stableFrames >= f,
    { timeout: 30000, polling: 20 }, frames)
}

async function canvasPoint(page, x, y) {
  const r = await page.$eval('#view', c => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width, b.height] })
  return [r[0] + (x + 0.5) * r[2] / 640, r[1] + (y + 0.5) * r[3] / 480]
}

async function click(page, x, y, button = 'left') {
  const [px, py] = await canvasPoint(page, x, y)
  await page.mouse.move(px, py)
  await page.mouse.down({ button })
  await page.mouse.up({ button })
}

// One notch of the wheel over the canvas, where the pointer is.
async function wheel(page, deltaY) {
  await page.mouse.wheel({ deltaY })
}

// Compares the canvas with a headless PNG inside the page; 320x200 is shown
// by the capture at 4:3 as 640x480 (each column twice, rows two or three times).
async function compare(page, pngFile) {
  const png = fs.readFileSync(pngFile).toString('base64')
  return page.evaluate(async png => {
    const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0))
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
    const off = new OffscreenCanvas(bitmap.width, bitmap.height)
    const c = off.getContext('2d')
    c.drawImage(bitmap, 0, 0)
    const shot = c.getImageData(0, 0, bitmap.width, bitmap.height).data
    const screen = document.getElementById('screen')
    const own = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data
    const w = screen.width, h = screen.height
    const quarter = w === 320 && h === 200
    if (!quarter && (w !== bitmap.width || h !== bitmap.height)) return { size: `${w}x${h} vs ${bitmap.width}x${bitmap.height}`, differ: -1 }
    let differ = 0, first = null
    for (let y = 0; y < h; y++) {
      const sy = quarter ? Math.ceil(y * 480 / 200) : y
      for (let x = 0; x < w; x++) {
        const sx = quarter ? 2 * x : x
        const a = (y * w + x) * 4, b = (sy * bitmap.width + sx) * 4
        if (own[a] !== shot[b] || own[a + 1] !== shot[b + 1] || own[a + 2] !== shot[b + 2]) {
          if (!first) first = [x, y, [own[a], own[a + 1], own[a + 2]], [shot[b], shot[b + 1], shot[b + 2]]]
          differ++
        }
      }
    }
    return { size: `${w}x${h}`, differ, first }
  }, png)
}

// The highest sample level the page's music output reaches within `ms`.
async function peakLevel(page, ms) {
  return page.evaluate(async ms => {
    let peak = 0
    for (const end = performance.now() + ms; performance.now() < end && peak === 0;) {
      peak = Math.max(peak, zp51.audioLevel())
      await new Promise(r => setTimeout(r, 50))
    }
    return peak
  }, ms)
}

async function waitForFiles(dir, names) {
  for (let i = 0; i < 100; i++) {
    const present = fs.readdirSync(dir)
    if (names.every(n => present.includes(n))) return true
    await new Promise(r => setTimeout(r, 100))
  }
  return false
}

async function saveCanvas(page, file) {
  const url = await page.$eval('#screen', c => c.toDataURL('image/png'))
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'))
}

async function main() {
  const o = options()
  const work = o.keep || fs.mkdtempSync(path.join(os.tmpdir(), 'zp51-web-'))
  fs.mkdirSync(work, { recursive: true })
  const shots = headlessShots(o, work)
  const phoneShots = headlessShots(o, work, 'headless-phone', phoneTour)
  const overrides = new Map()
  const server = await serve(o.web, overrides)
  const url = `http://127.0.0.1:${server.address().port}/`
  const browser = await launch(o, work)
  const downloads = path.join(work, 'downloads')
  fs.mkdirSync(downloads, { recursive: true })
  const cdp = await browser.target().createCDPSession()
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads })
  let passed = 0, failed = 0
  const check = (ok, what) => {
    if (ok) passed++
    else failed++
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`)
  }
  const same = async (page, dir, name, what) => {
    const result = await compare(page, path.join(dir, `${name}.png`))
    check(result.differ === 0, `${what}: canvas ${result.size} equals the headless shot ${name}` +
      (result.differ ? ` (${result.differ} pixels differ, first ${JSON.stringify(result.first)})` : ''))
    if (result.differ !== 0) await saveCanvas(page, path.join(work, `browser-${path.basename(dir)}-${name}.png`))
    return result.differ === 0
  }
  const shot = name => fs.readFileSync(path.join(shots, `${name}.png`))
  check(!shot('contents').equals(shot('next-key')), 'the Right key turns the contents page')
  check(!shot('next-key').equals(shot('wheel-back')), 'the wheel turns it back')
  try {
    const page = await browser.newPage()
    watch(page, 'laptop')
    await page.setViewport({ width: 1366, height: 768 })
    await page.goto(url)
    await idle(page)
    const setupAt = await page.evaluate(() => zp51.setupAt)
    for (const step of tour) {
      if (step.press) await page.keyboard.press(step.press)
      else if (step.key) await page.keyboard.type(step.key)
      if (step.wheel) await wheel(page, step.wheel === 'up' ? -100 : 100)
      if (step.click) await click(page, ...step.click)
      await idle(page)
      if (step.check === 'plays') {
        const level = await peakLevel(page, 4000)
        check(level > 0.001, `the music plays (peak ${level.toFixed(3)})`)
      }
      if (step.check === 'faded') {
        const volumes = (await page.evaluate(() => zp51.volumes())).filter(v => v[1] < 1)
        const falling = volumes.length >= 60 && volumes.every((v, i) => i === 0 || v[1] < volumes[i - 1][1])
        const span = volumes.length ? volumes[volumes.length - 1][0] - volumes[0][0] : 0
        check(falling && volumes[volumes.length - 1][1] === 0 && span > 700,
          `music off: the volume falls in ${volumes.length} frame steps over ${span.toFixed(0)} ms to silence`)
        await new Promise(r => setTimeout(r, 300))
        const level = await peakLevel(page, 300)
        check(level === 0, `then the output is silent (peak ${level})`)
      }
      if (step.shot) await same(page, shots, step.shot, step.shot)
      if (step.shot === 'setup') {
        const keys = await page.$$eval('#keys button', b => b.map(x => x.dataset.key))
        check(keys.join() === 'I,N', `the music question offers its keys as buttons (${keys.join(' ')})`)
      }
      if (step.shot === 'article') await liveText(page, o, work, check)
    }
    // What the program saved is offered as downloads, byte for byte what the headless machine wrote.
    const written = fs.readdirSync(shots).filter(n => !kOwnFiles.includes(n) && !n.endsWith('.png')).sort()
    await page.keyboard.press('F12')
    const expected = [...written, 'zp51-shot-000.png']
    const arrived = await waitForFiles(downloads, expected)
    check(written.length > 0 && arrived, `downloads offered: ${expected.join(', ')}` +
      (arrived ? '' : ` (arrived: ${fs.readdirSync(downloads).join(', ')})`))
    for (const name of written) {
      const same = arrived && fs.readFileSync(path.join(downloads, name)).equals(fs.readFileSync(path.join(shots, name)))
      check(same, `${name} downloaded as the headless machine wrote it`)
    }
    await pageButtons(page, check)

    await page.reload()
    await idle(page)
    await same(page, shots, 'start', 'after a reload the start-up picture shows at once, no set-up')
    await click(page, 320, 240)
    await idle(page)
    await same(page, shots, 'contents', 'the contents page again')
    await sizes(page, check)
    await wheelSteps(page, shots, same)
    await latency(page)
    await offline(page, o, shots, overrides, same, check)
    await page.close()

    await phone(browser, url, phoneShots, same, check)
    await storageKey(browser, o, url, overrides, shots, same, check)
    await endings(browser, url, overrides, check)
    await loadTimes(browser, url, server)
    printSizes(o.web)
    if (o.perf) await perf(browser, url, setupAt)
  } finally {
    await browser.close()
    server.close()
    if (!o.keep) fs.rmSync(work, { recursive: true, force: true })
  }
  console.log(`${passed} passed, ${failed} failed`)
  process.exit(failed ? 1 : 0)
}

function watch(page, name) {
  page.on('pageerror', e => console.log(`${name} page error: ${e.message}`))
  page.on('console', m => { if (m.type() === 'error') console.log(`${name} console: ${m.text()}`) })
}

// The article on show is in the live region as real text: each of its lines
// is a line of the article as the exporter writes it.
async function liveText(page, o, work, check) {
  const region = await page.$eval('#text', e => ({ text: e.textContent, lang: e.lang, live: e.getAttribute('aria-live') }))
  const lines = region.text.split('\n').map(l => l.trim()).filter(Boolean)
  if (!o.zpexport) {
    check(lines.length > 10, `the live region holds ${lines.length} lines of text`)
    return
  }
  const out = path.join(work, 'export')
  const run = spawnSync(path.resolve(o.zpexport), [o.issue, out], { encoding: 'utf8' })
  if (run.status !== 0) throw new Error(`zpexport failed: ${run.stderr}`)
  const body = lines.slice(1)  // the first is the status line
  const texts = fs.readdirSync(path.join(out, 'texts')).map(n => fs.readFileSync(path.join(out, 'texts', n), 'utf8'))
  const article = texts.find(t => body.length && t.split('\n').some(l => l.trim() === body[0]))
  const articleLines = new Set((article || '').split('\n').map(l => l.trim()))
  const missing = body.filter(l => !articleLines.has(l))
  check(region.lang === 'hu' && region.live === 'polite' && body.length >= 10 && article && missing.length === 0,
    `the live region (lang ${region.lang}) holds the article page's ${body.length} lines as UTF-8 text` +
    (missing.length ? ` (not in the article: ${JSON.stringify(missing.slice(0, 3))})` : ''))
}

// Enter and Space on the page's buttons work the buttons, not the reader;
// the downloads keep the latest five links.
async function pageButtons(page, check) {
  const before = await page.evaluate(() => ({ sent: zp51.sent, offered: zp51.offered.length }))
  await page.focus('#screenshot')
  await page.keyboard.press('Enter')
  await page.keyboard.press('Space')
  await page.waitForFunction(n => zp51.offered.length >= n + 2, { timeout: 10000 }, before.offered)
  const after = await page.evaluate(() => zp51.sent)
  check(after === before.sent, 'Enter and Space on the Screenshot button take a screenshot and reach not the reader')
  for (let i = 0; i < 6; i++) await page.click('#screenshot')
  await page.waitForFunction(n => zp51.offered.length >= n + 8, { timeout: 10000 }, before.offered)
  const links = await page.$$eval('#downloads a', a => a.length)
  check(links === 5, `the downloads keep the latest 5 links (${links})`)
  await page.focus('#view')
}

// The picture fills the largest 4:3 box of the viewport; fullscreen on a
// 1366x768 laptop is 1024x768; the backing store stays the mode's.
async function sizes(page, check) {
  const box = () => page.evaluate(() => {
    const r = document.getElementById('view').getBoundingClientRect()
    const s = document.getElementById('screen')
    return { w: r.width, h: r.height, frame: `${s.width}x${s.height}`, vw: innerWidth, vh: innerHeight,
      top: document.getElementById('stage').getBoundingClientRect().top }
  })
  const laptop = await box()
  console.log(`figure: 1366x768 laptop, picture ${laptop.w.toFixed(1)}x${laptop.h.toFixed(1)} CSS px (frame ${laptop.frame})`)
  check(Math.abs(laptop.h - (laptop.vh - laptop.top)) < 1.01 && Math.abs(laptop.w / laptop.h - 4 / 3) < 0.01,
    `on a 1366x768 laptop the picture fills the height below the bar at 4:3`)
  await page.click('#whole')
  const whole = await box()
  const kept = await page.evaluate(() => localStorage.getItem('zp51.wholeMultiples'))
  check(whole.w === 640 && whole.h === 480 && kept === '1', `the whole-multiples setting shows 640x480 here and is kept (${whole.w}x${whole.h})`)
  await page.click('#whole')
  await page.click('#fullscreen')
  await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000 }).catch(() => {})
  await new Promise(r => setTimeout(r, 300))
  const full = await box()
  console.log(`figure: fullscreen, picture ${full.w.toFixed(1)}x${full.h.toFixed(1)} CSS px in ${full.vw}x${full.vh}`)
  check(full.w === 1024 && full.h === 768, `in fullscreen on 1366x768 the picture is 1024x768`)
  await page.evaluate(() => document.exitFullscreen().catch(() => {}))
  await new Promise(r => setTimeout(r, 300))
  await page.focus('#view')
}

async function wheelAt(page, deltaY, deltaMode = 0) {
  const [x, y] = await canvasPoint(page, 320, 200)
  await page.evaluate((x, y, deltaY, deltaMode) => {
    document.getElementById('view').dispatchEvent(new WheelEvent('wheel',
      { deltaY, deltaMode, clientX: x, clientY: y, bubbles: true, cancelable: true }))
  }, x, y, deltaY, deltaMode)
}

// Wheel deltas add up to notches: a trackpad's 20 small events (80 px) turn
// nothing, 150 px turn one page, three lines one page back.
async function wheelSteps(page, shots, same) {
  for (let i = 0; i < 20; i++) await wheelAt(page, 4)
  await idle(page)
  await same(page, shots, 'contents', 'twenty 4 px wheel events (less than a notch) turn no page')
  await new Promise(r => setTimeout(r, 600))  // a pause: the part notch is forgotten
  for (let i = 0; i < 5; i++) await wheelAt(page, 30)
  await idle(page)
  await same(page, shots, 'next-key', 'five 30 px wheel events turn one page')
  await new Promise(r => setTimeout(r, 600))
  await wheelAt(page, -3, 1)
  await idle(page)
  await same(page, shots, 'wheel-back', 'three lines of the wheel turn one page back')
}

// From the event to the frame after the change: printed, not asserted.
async function latency(page) {
  const kinds = { key: [], button: [], move: [], wheel: [] }
  const measure = async (kind, act) => {
    await idle(page, 12)  // the page has begun to run ahead
    const before = await page.evaluate(() => zp51.latency.length)
    await act()
    await idle(page)
    await new Promise(r => setTimeout(r, 50))
    const got = await page.evaluate(n => zp51.latency.slice(n), before)
    const entry = got.find(([k]) => k === kind)
    if (entry) kinds[kind].push(entry[1])
  }
  for (let i = 0; i < 8; i++) {
    await measure('key', () => page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight'))
    const [mx, my] = await canvasPoint(page, 100 + 20 * i, 300)
    await measure('move', () => page.mouse.move(mx, my))
    const [bx, by] = await canvasPoint(page, i % 2 ? 60 : 164, 448)
    await page.mouse.move(bx, by)
    await measure('button', async () => { await page.mouse.down(); await page.mouse.up() })
    const [wx, wy] = await canvasPoint(page, 320 + 10 * i, 240)
    await page.mouse.move(wx, wy)
    await measure('wheel', () => page.mouse.wheel({ deltaY: i % 2 ? -100 : 100 }))
  }
  const frame = await page.evaluate(() => new Promise(resolve => {
    const t0 = performance.now()
    requestAnimationFrame(() => requestAnimationFrame(t => resolve(performance.now() - t0)))
  }))
  for (const [kind, values] of Object.entries(kinds)) {
    values.sort((a, b) => a - b)
    const median = values.length ? values[Math.floor(values.length / 2)] : NaN
    console.log(`figure: input latency, ${kind}: median ${median.toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms` +
      ` (${values.length} samples; aim 33 ms)`)
  }
  console.log(`figure: the browser's own two frames: ${frame.toFixed(1)} ms`)
}

// Once the offline copy is complete, a reload with the network off reaches
// the contents page, and the music plays.
async function offline(page, o, shots, overrides, same, check) {
  const complete = () => page.evaluate(async () => {
    for (const name of await caches.keys()) {
      if (await (await caches.open(name)).match('__zp51-complete')) return name
    }
    return null
  })
  let copy = null
  for (let i = 0; i < 100 && !copy; i++) {
    copy = await complete()
    if (!copy) await new Promise(r => setTimeout(r, 100))
  }
  check(!!copy, `the service worker keeps an offline copy (${copy})`)
  await page.setOfflineMode(true)
  try {
    await page.reload()
    await idle(page)
    await same(page, shots, 'start', 'offline, a reload shows the start-up picture')
    await click(page, 320, 240)
    await idle(page)
    await same(page, shots, 'contents', 'offline, the contents page')
    await click(page, 476, 448)
    await idle(page)
    const level = await peakLevel(page, 5000)
    check(level > 0.001, `offline, the music plays (peak ${level.toFixed(3)})`)
    await click(page, 476, 448)
    await idle(page)
  } finally {
    await page.setOfflineMode(false)
  }
  // A new upload: the next visit stores it whole and offers a reload.
  const css = fs.readFileSync(path.join(o.web, 'zp51.css'))
  overrides.set('/zp51.css', Buffer.concat([css, Buffer.from('\n/* a new build */\n')]))
  try {
    await page.reload()
    await page.waitForFunction(() => /new version/.test(document.getElementById('notice').textContent),
      { timeout: 20000 }).catch(() => {})
    const said = await page.$eval('#notice', n => (n.hidden ? '' : n.textContent))
    let renewed = null
    for (let i = 0; i < 50 && (!renewed || renewed === copy); i++) {
      renewed = await complete()
      await new Promise(r => setTimeout(r, 100))
    }
    check(/new version/.test(said) && renewed && renewed !== copy,
      `a changed file on the server: "${said}", the copy now ${renewed}`)
  } finally {
    overrides.delete('/zp51.css')
  }
}

async function touchPoint(page, x, y) {
  return canvasPoint(page, x, y)
}

// A phone: the first visit by the key buttons, the contents by taps and the
// list of targets, an article page turned by a swipe, left by a long press.
async function phone(browser, url, shots, same, check) {
  const context = await browser.createBrowserContext()
  const page = await context.newPage()
  watch(page, 'phone')
  await page.setUserAgent('Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36')
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true })
  try {
    await page.goto(url)
    await idle(page)
    await same(page, shots, 'setup', 'phone: the set-up question')
    await page.waitForSelector('#keys button[data-key="I"]', { visible: true, timeout: 10000 })
    await page.tap('#keys button[data-key="I"]')
    await idle(page)
    await page.waitForSelector('#keys button[data-key="1"]', { visible: true, timeout: 10000 })
    const menu = await page.$$eval('#keys button', b => b.length)
    check(menu >= 30, `phone: the chipset menu offers its ${menu} keys as buttons`)
    await page.tap('#keys button[data-key="1"]')
    await idle(page)
    await same(page, shots, 'start', 'phone: the first visit is complete')
    const [tx, ty] = await touchPoint(page, 320, 240)
    await page.touchscreen.tap(tx, ty)
    await idle(page)
    await same(page, shots, 'contents', 'phone: a tap is a click')
    const picture = await page.$eval('#view', c => c.getBoundingClientRect().width)
    console.log(`figure: 390x844 phone, picture ${picture.toFixed(1)} CSS px wide, title row ${(picture * 0.75 / 30).toFixed(1)} CSS px`)
    check(Math.abs(picture - 390) < 1, 'phone: the picture takes the full width')
    await page.waitForSelector('#targets', { visible: true, timeout: 5000 })
    const small = await page.evaluate(() => {
      const sizes = [...document.querySelectorAll('button')].filter(b => b.offsetParent)
        .map(b => Math.min(b.getBoundingClientRect().width, b.getBoundingClientRect().height))
      return Math.min(...sizes)
    })
    check(small >= 44, `phone: every button the page draws is at least 44 CSS px (smallest ${small.toFixed(1)})`)
    await page.tap('#target-buttons button:nth-child(2)')
    await idle(page)
    await page.waitForSelector('#target-titles button[data-cell="4,9"]', { timeout: 5000 })
    await page.tap('#target-titles button[data-cell="4,9"]')
    await idle(page)
    await same(page, shots, 'article', 'phone: the next page and a title by the list of targets')
    const [sx, sy] = await touchPoint(page, 500, 240)
    await page.touchscreen.touchStart(sx, sy)
    for (let i = 1; i <= 6; i++) await page.touchscreen.touchMove(sx - 25 * i, sy + 2 * i)
    await page.touchscreen.touchEnd()
    await idle(page)
    await same(page, shots, 'article-next', 'phone: a swipe to the left turns the page and clicks nothing')
    const [vx, vy] = await touchPoint(page, 320, 240)
    await page.touchscreen.touchStart(vx, vy)
    for (let i = 1; i <= 4; i++) await page.touchscreen.touchMove(vx, vy + 30 * i)
    await page.touchscreen.touchEnd()
    await idle(page)
    await same(page, shots, 'article-next', 'phone: a vertical drag clicks nothing')
    await page.touchscreen.touchStart(vx, vy)
    await new Promise(r => setTimeout(r, 700))
    await page.touchscreen.touchEnd()
    await idle(page)
    await same(page, shots, 'left', 'phone: a long press is the right button and leaves the article')
    await page.tap('#target-titles button[data-cell="4,9"]')
    await idle(page)
    await page.goBack()
    await idle(page)
    const still = await page.evaluate(() => location.href)
    await same(page, shots, 'back', 'phone: the back gesture goes back as Esc does, and the page stays')
    check(still === page.url() && still.startsWith('http'), `phone: still on the page (${still})`)
    await page.screenshot({ path: path.join(path.dirname(shots), 'phone.png') })
  } finally {
    await context.close()
  }
}

// The kept files are filed under a hash of the whole issue: an issue that
// differs in one byte of its first module asks the set-up again.
async function storageKey(browser, o, url, overrides, shots, same, check) {
  if (!o.zpissue) return
  const list = spawnSync(path.resolve(o.zpissue), ['list', o.web], { encoding: 'utf8' }).stdout
  const archive = /archive \d+ bytes at (\d+)/.exec(list)
  const module1 = /musicModule1 offset (\d+) stored (\d+)/.exec(list)
  const exe = fs.readFileSync(path.join(o.web, 'ZP#51.EXE'))
  const other = Buffer.from(exe)
  const at = Number(archive[1]) + Number(module1[1]) + Math.floor(Number(module1[2]) / 2)
  other[at] ^= 0x01
  const context = await browser.createBrowserContext()
  const page = await context.newPage()
  watch(page, 'storage')
  await page.setBypassServiceWorker(true)
  try {
    await page.goto(url)
    await idle(page)
    await page.keyboard.type('i')
    await idle(page)
    await page.keyboard.type('1')
    await idle(page)
    await page.waitForFunction(() => zp51.kept.length >= 3, { timeout: 10000 })
    const first = await page.evaluate(() => zp51.storageKey)
    overrides.set('/ZP#51.EXE', other)
    await page.reload()
    await idle(page)
    const second = await page.evaluate(() => ({ key: zp51.storageKey, loaded: zp51.loaded }))
    check(first !== second.key && second.loaded.length === 0,
      `an issue one module byte apart has its own storage key (${first} / ${second.key}) and finds no kept file`)
    await same(page, shots, 'setup', 'so it asks the set-up question again')
    overrides.delete('/ZP#51.EXE')
    await page.reload()
    await idle(page)
    const back = await page.evaluate(() => ({ key: zp51.storageKey, loaded: zp51.loaded }))
    check(back.key === first && back.loaded.length >= 3, `the first issue still finds its own files (${back.loaded.join(', ')})`)
  } finally {
    overrides.delete('/ZP#51.EXE')
    await context.close()
  }
}

// A wrong issue file says in the page what the program said; after the exit
// the page offers "Read again".
async function endings(browser, url, overrides, check) {
  const context = await browser.createBrowserContext()
  const page = await context.newPage()
  await page.setBypassServiceWorker(true)
  try {
    overrides.set('/ZP#51.EXE', Buffer.alloc(4096, 0x41))
    await page.goto(url)
    await page.waitForFunction(() => zp51.ended !== null, { timeout: 20000 })
    const said = await page.$eval('#notice', n => ({ text: n.textContent, visible: !n.hidden }))
    check(said.visible && /carries no issue/.test(said.text) && /Read again/.test(said.text),
      `a wrong issue file: the page says "${said.text}"`)
    overrides.delete('/ZP#51.EXE')
    await page.click('#notice button')
    await page.waitForFunction(() => window.zp51 && zp51.stableFrames > 0, { timeout: 20000 })
    check(true, '"Read again" starts the reader again')
  } finally {
    overrides.delete('/ZP#51.EXE')
    await context.close()
  }
}

// The first frame on throttled lines, served compressed, nothing cached.
async function loadTimes(browser, url, server) {
  server.compress = true
  try {
    // A host serves files compressed ahead of time: a first visit packs them.
    const warm = await browser.createBrowserContext()
    const warmPage = await warm.newPage()
    await warmPage.setBypassServiceWorker(true)
    await warmPage.goto(url)
    await warmPage.waitForFunction(() => zp51.firstFrameAt !== null, { timeout: 60000, polling: 50 })
    await warm.close()
    for (const [name, mbit, latencyMs] of [['20 Mbit/s, 40 ms', 20, 40], ['1.6 Mbit/s, 150 ms', 1.6, 150]]) {
      const context = await browser.createBrowserContext()
      const page = await context.newPage()
      const session = await page.target().createCDPSession()
      await session.send('Network.enable')
      await session.send('Network.emulateNetworkConditions', { offline: false, latency: latencyMs,
        downloadThroughput: mbit * 1e6 / 8, uploadThroughput: mbit * 1e6 / 8 })
      await page.setBypassServiceWorker(true)
      let bytes = 0
      session.on('Network.loadingFinished', e => { bytes += e.encodedDataLength })
      await page.goto(url)
      await page.waitForFunction(() => zp51.firstFrameAt !== null, { timeout: 120000, polling: 20 })
      const at = await page.evaluate(() => zp51.firstFrameAt)
      const fetched = await page.evaluate(() => zp51.musicFetched())
      console.log(`figure: first frame on ${name}, served compressed: ${at.toFixed(0)} ms, ${(bytes / 1024).toFixed(0)} KB over the line` +
        ` (music player fetched: ${fetched}; aim 1000 ms on 20 Mbit/s)`)
      await context.close()
    }
  } finally {
    server.compress = false
  }
}

function printSizes(web) {
  const files = []
  const walk = dir => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name)
      if (e.isDirectory()) walk(p)
      else files.push(p)
    }
  }
  walk(web)
  let plain = 0, gz = 0, br = 0
  for (const f of files.sort()) {
    const b = fs.readFileSync(f)
    const g = zlib.gzipSync(b, { level: 9 }).length
    const r = zlib.brotliCompressSync(b).length
    plain += b.length; gz += g; br += r
    console.log(`figure: size ${path.relative(web, f)}: ${b.length} plain, ${g} gzip, ${r} brotli`)
  }
  console.log(`figure: size, all: ${plain} plain, ${gz} gzip, ${br} brotli`)
}

// The CPU time of the browser's whole process tree, in clock ticks.
function treeTicks(rootPid) {
  const all = []
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8')
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
      all.push({ pid: Number(d), ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) })
    } catch (e) { /* gone meanwhile */ }
  }
  const tree = new Set([rootPid])
  for (let grew = true; grew;) {
    grew = false
    for (const p of all) if (!tree.has(p.pid) && tree.has(p.ppid)) { tree.add(p.pid); grew = true }
  }
  return all.filter(p => tree.has(p.pid)).reduce((sum, p) => sum + p.ticks, 0)
}

// Load to set-up screen; the page's main thread on an idle contents page;
// what music adds to the whole browser over 30 s on the contents page,
// against music off with a silent AudioContext running.
async function perf(browser, url, setupAt) {
  console.log(`perf: set-up screen ${setupAt.toFixed(0)} ms after navigation`)
  const page = await browser.newPage()
  await page.goto(url)
  await idle(page)
  await click(page, 320, 240)
  await idle(page)
  const session = await page.target().createCDPSession()
  await session.send('Performance.enable')
  const busy = async () => {
    const m = (await session.send('Performance.getMetrics')).metrics
    return m.find(x => x.name === 'TaskDuration').value
  }
  const t0 = Date.now(), b0 = await busy()
  await new Promise(r => setTimeout(r, 10000))
  const t1 = Date.now(), b1 = await busy()
  console.log(`perf: idle contents page, main thread busy ${(100 * (b1 - b0) / ((t1 - t0) / 1000)).toFixed(2)}% of a core`)
  const pid = browser.process().pid
  const cpu = async () => {
    await new Promise(r => setTimeout(r, 3000))
    const w0 = Date.now(), c0 = treeTicks(pid)
    await new Promise(r => setTimeout(r, 30000))
    return 100 * (treeTicks(pid) - c0) / 100 / ((Date.now() - w0) / 1000)
  }
  const on = await cpu()
  const level = await page.evaluate(() => zp51.audioLevel())
  await click(page, 476, 448)
  await idle(page)
  await click(page, 300, 248)
  await idle(page)
  await new Promise(r => setTimeout(r, 1500))
  await click(page, 476, 448)
  await idle(page)
  const results = [`music on ${on.toFixed(2)}% (level ${level.toFixed(3)})`]
  for (const hint of ['interactive', 'playback']) {
    await page.evaluate(hint => {
      if (window.silentContext) window.silentContext.close()
      const c = window.silentContext = new AudioContext({ latencyHint: hint })
      const tone = c.createOscillator(), gain = c.createGain()
      gain.gain.value = 0
      tone.connect(gain).connect(c.destination)
      tone.start()
      return c.resume()
    }, hint)
    const off = await cpu()
    results.push(`off with a silent ${hint} context ${off.toFixed(2)}% (music adds ${(on - off).toFixed(2)}%)`)
  }
  console.log(`perf: browser process tree, % of a core over 30 s on the contents page: ${results.join('; ')}`)
  await page.close()
}

main().catch(e => {
  console.error(e)
  process.exit(1)
})
