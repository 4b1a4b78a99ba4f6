// The browser edition in the system Chromium, against the headless machine:
// the same tour of the demo issue on both, and at each step the canvas equals
// the headless machine's screenshot pixel for pixel. Then a reload asks no
// set-up question, and the music plays.
//
//   node browser-test.cjs --web build/web --headless build/front/headless/zp51-headless
//        --issue build/demo [--chromium /usr/bin/chromium] [--keep DIR] [--perf]
'use strict'
const fs = require('fs')
const http = require('http')
const os = require('os')
const path = require('path')
const { spawnSync } = require('child_process')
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

function headlessShots(o, work) {
  const dir = path.join(work, 'headless')
  fs.mkdirSync(dir, { recursive: true })
  fs.copyFileSync(path.join(o.issue, 'ZP#51.EXE'), path.join(dir, 'ZP#51.EXE'))
  const lines = ['idle']
  for (const step of tour) {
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

function serve(folder) {
  const root = path.resolve(folder)
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' }
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname)
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name))
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404)
      res.end()
      return
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' })
    fs.createReadStream(file).pipe(res)
  })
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
  const r = await page.$eval('#screen', c => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width, b.height] })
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
  const server = await serve(o.web)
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
  const shot = name => fs.readFileSync(path.join(shots, `${name}.png`))
  check(!shot('contents').equals(shot('next-key')), 'the Right key turns the contents page')
  check(!shot('next-key').equals(shot('wheel-back')), 'the wheel turns it back')
  try {
    const page = await browser.newPage()
    page.on('pageerror', e => console.log(`page error: ${e.message}`))
    page.on('console', m => { if (m.type() === 'error') console.log(`console: ${m.text()}`) })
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
        const level = await peakLevel(page, 2000)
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
      if (step.shot) {
        const result = await compare(page, path.join(shots, `${step.shot}.png`))
        check(result.differ === 0, `${step.shot}: canvas ${result.size} equals the headless shot` +
          (result.differ ? ` (${result.differ} pixels differ, first ${JSON.stringify(result.first)})` : ''))
        if (result.differ !== 0) await saveCanvas(page, path.join(work, `browser-${step.shot}.png`))
      }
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

    await page.reload()
    await idle(page)
    const again = await compare(page, path.join(shots, 'start.png'))
    check(again.differ === 0, `after a reload the start-up picture shows at once, no set-up (${again.size}, ${again.differ} differ)`)

    if (o.perf) await performance(page, url, setupAt)
  } finally {
    await browser.close()
    server.close()
    if (!o.keep) fs.rmSync(work, { recursive: true, force: true })
  }
  console.log(`${passed} passed, ${failed} failed`)
  process.exit(failed ? 1 : 0)
}

// Load to set-up screen, and the page's CPU while a contents page is idle.
async function performance(page, url, setupAt) {
  console.log(`perf: set-up screen ${setupAt.toFixed(0)} ms after navigation`)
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
}

main().catch(e => {
  console.error(e)
  process.exit(1)
})
