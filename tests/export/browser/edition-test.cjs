// The HTML edition in the system Chromium: zpexport writes the demo issue's
// edition; index.html, an article page and a picture page load with every
// link, picture and sound resolving and the audio elements loading; the
// edition's page pictures equal the headless machine's shots of the same
// pages pixel for pixel, without the pointer; at 412 px (a phone) nothing
// overflows and the text stands under the shot; the bar's disk, ZENE and DOS
// buttons lead where they should.
//
//   node edition-test.cjs --zpexport build/tools/export/zpexport
//        --headless build/front/headless/zp51-headless --issue build/demo
//        [--chromium /usr/bin/chromium] [--keep DIR]
'use strict'
const fs = require('fs')
const http = require('http')
const os = require('os')
const path = require('path')
const { spawnSync } = require('child_process')
const puppeteer = require('puppeteer-core')

function options() {
  const o = { chromium: '/usr/bin/chromium' }
  const a = process.argv.slice(2)
  for (let i = 0; i < a.length; i++) {
    const next = () => a[++i]
    if (a[i] === '--zpexport') o.zpexport = next()
    else if (a[i] === '--headless') o.headless = next()
    else if (a[i] === '--issue') o.issue = next()
    else if (a[i] === '--chromium') o.chromium = next()
    else if (a[i] === '--keep') o.keep = next()
    else throw new Error(`unknown argument ${a[i]}`)
  }
  if (!o.zpexport || !o.headless || !o.issue) throw new Error('--zpexport, --headless and --issue are needed')
  return o
}

// The pages compared: the first contents page and the first two pages of
// entry 43 (page 2, index 3: an article with inline pictures), reached as a
// reader would. The export shows no pointer: it shoots each screen with the
// pointer parked in the bottom right and then the bottom left corner, below
// the button bar, and takes the right half of that strip from the second.
const parks = { right: ['move 639 479', 'wait 2', 'idle'], left: ['move 0 479', 'wait 2', 'idle'] }
const belowBar = 465
const compared = [
  { edition: 'contents/1.png', steps: [] },
  { edition: 'contents/2.png', steps: ['click 164 448', 'idle'] },
  { edition: 'articles/043-1.png', steps: ['click 60 152', 'idle'] },
  { edition: 'articles/043-2.png', steps: ['click 164 448', 'idle'] },
]

function headlessShots(o, work) {
  const dir = path.join(work, 'headless')
  fs.mkdirSync(dir, { recursive: true })
  fs.copyFileSync(path.join(o.issue, 'ZP#51.EXE'), path.join(dir, 'ZP#51.EXE'))
  const lines = ['idle', 'key n', 'idle', 'key 1', 'idle', 'click 320 240', 'idle']
  compared.forEach((c, i) => lines.push(...c.steps, ...parks.right, `shot shot-${i}-right.png`,
    ...parks.left, `shot shot-${i}-left.png`))
  fs.writeFileSync(path.join(dir, 'pages.zps'), lines.join('\n') + '\n')
  const run = spawnSync(path.resolve(o.headless), ['--no-sound', '--quiet', 'pages.zps'],
    { cwd: dir, encoding: 'utf8' })
  if (run.status !== 0) throw new Error(`zp51-headless failed (${run.status}): ${run.stderr}`)
}

function exportEdition(o, work) {
  const run = spawnSync(path.resolve(o.zpexport), [path.resolve(o.issue), path.join(work, 'edition')],
    { encoding: 'utf8' })
  if (run.status !== 0) throw new Error(`zpexport failed (${run.status}): ${run.stderr}`)
}

const types = {
  '.html': 'text/html; charset=utf-8', '.png': 'image/png', '.opus': 'audio/ogg',
  '.S3M': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
}

// Serves the work folder on the loopback address only; paths never leave it.
function serve(root) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname)
    const file = path.join(root, path.normalize(rel))
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404)
      res.end()
      return
    }
    const data = fs.readFileSync(file)
    const type = types[path.extname(file)] || 'application/octet-stream'
    // Range requests, as media elements make them.
    const range = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range || '')
    if (range) {
      const start = range[1] ? Number(range[1]) : 0
      const end = range[2] ? Math.min(Number(range[2]), data.length - 1) : data.length - 1
      res.writeHead(206, { 'Content-Type': type, 'Accept-Ranges': 'bytes',
        'Content-Range': `bytes ${start}-${end}/${data.length}`, 'Content-Length': end - start + 1 })
      res.end(req.method === 'HEAD' ? undefined : data.subarray(start, end + 1))
      return
    }
    res.writeHead(200, { 'Content-Type': type, 'Accept-Ranges': 'bytes', 'Content-Length': data.length })
    res.end(req.method === 'HEAD' ? undefined : data)
  })
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)))
}

// Every link and source of the loaded page: files answer 200, fragments name
// an element of their page, pictures have decoded, audio has its metadata.
async function checkPage(page, url, problems) {
  const response = await page.goto(url, { waitUntil: 'load' })
  if (!response || response.status() !== 200) {
    problems.push(`${url}: ${response && response.status()}`)
    return
  }
  const found = await page.evaluate(async () => {
    const out = []
    const refs = [...document.querySelectorAll('a[href]')].map((a) => a.href)
      .concat([...document.querySelectorAll('[src]')].map((e) => e.src))
    const pages = new Map()
    for (const ref of refs) {
      const u = new URL(ref)
      u.hash = ''
      const r = await fetch(u, { method: 'HEAD' })
      if (r.status !== 200) out.push(`${ref}: ${r.status}`)
      const hash = new URL(ref).hash
      if (hash && r.status === 200) {
        if (!pages.has(u.href)) {
          const html = await (await fetch(u)).text()
          pages.set(u.href, new DOMParser().parseFromString(html, 'text/html'))
        }
        if (!pages.get(u.href).getElementById(decodeURIComponent(hash.slice(1)))) out.push(`${ref}: no such anchor`)
      }
    }
    for (const img of document.images) {
      if (!img.complete || img.naturalWidth === 0) out.push(`${img.src}: not decoded`)
      // Screens keep their 4:3 shape.
      const box = img.getBoundingClientRect()
      if (img.naturalWidth >= 320 && Math.abs(box.width / box.height - 4 / 3) > 0.01) {
        out.push(`${img.src}: shown at ${box.width}x${box.height}`)
      }
    }
    const audios = [...document.querySelectorAll('audio')]
    await Promise.all(audios.map((a) => new Promise((resolve) => {
      const done = () => {
        if (!(a.readyState >= 1 && a.duration > 1)) out.push(`${a.src}: no playable audio (${a.error && a.error.code})`)
        resolve()
      }
      if (a.readyState >= 1) return done()
      a.addEventListener('loadedmetadata', done, { once: true })
      a.addEventListener('error', done, { once: true })
      a.load()
    })))
    return { out, refs: refs.length, audios: audios.length, images: document.images.length }
  })
  problems.push(...found.out.map((p) => `${url}: ${p}`))
  return found
}

// Pixel for pixel: the edition's shot against the headless machine's two
// shots, joined as the export joins them (the right half of the strip below
// the bar from the shot with the pointer at the left); and the shot with the
// pointer at the right must differ there, or the test would not see a pointer.
async function samePixels(page, edition, right, left, belowBar) {
  return page.evaluate(async (edition, right, left, belowBar) => {
    const load = (src) => new Promise((resolve, reject) => {
      const img = new Image()
      img.onload = () => resolve(img)
      img.onerror = () => reject(new Error(`${src} does not load`))
      img.src = src
    })
    const pixels = (img) => {
      const c = document.createElement('canvas')
      c.width = img.naturalWidth
      c.height = img.naturalHeight
      const g = c.getContext('2d')
      g.drawImage(img, 0, 0)
      return g.getImageData(0, 0, c.width, c.height).data
    }
    const [x, r, l] = [pixels(await load(edition)), pixels(await load(right)), pixels(await load(left))]
    if (x.length !== r.length || x.length !== l.length || x.length !== 640 * 480 * 4) return `sizes differ`
    let differing = 0
    let pointer = 0
    for (let i = 0; i < x.length; i++) {
      const p = i >> 2
      const joined = Math.floor(p / 640) >= belowBar && p % 640 >= 320 ? l[i] : r[i]
      if (x[i] !== joined) differing++
      if (x[i] !== r[i]) pointer++
    }
    if (differing) return `${differing} bytes differ`
    return pointer ? '' : 'the shot with the pointer in the corner shows no pointer'
  }, edition, right, left, belowBar)
}

// The edition on a phone: the layout viewport is the screen's width (the
// page's viewport meta), nothing reaches past it, and an article page's text
// stands under its shot; on a desktop the text stands beside the shot.
async function checkLayout(browser, url, problems) {
  const phone = await browser.newPage()
  await phone.emulate({ viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' })
  for (const path of ['index.html', 'articles/043.html']) {
    await phone.goto(`${url}/${path}`, { waitUntil: 'load' })
    const m = await phone.evaluate(() => {
      const shot = document.querySelector('.shot')
      const text = document.querySelector('pre.text')
      const s = shot && shot.getBoundingClientRect()
      const t = text && text.getBoundingClientRect()
      return { inner: window.innerWidth, scroll: document.documentElement.scrollWidth,
        shot: s && { right: s.right, bottom: s.bottom, width: s.width }, text: t && { top: t.top } }
    })
    if (m.inner !== 412) problems.push(`${path} at 412 px: the layout viewport is ${m.inner} px`)
    if (m.scroll > m.inner) problems.push(`${path} at 412 px: the page is ${m.scroll} px wide`)
    if (m.shot && m.shot.right > m.inner) problems.push(`${path} at 412 px: the shot reaches ${m.shot.right} px`)
    if (m.text && m.shot && m.text.top < m.shot.bottom) {
      problems.push(`${path} at 412 px: the text is not under the shot`)
    }
  }
  await phone.close()
  const desktop = await browser.newPage()
  await desktop.setViewport({ width: 1400, height: 1000 })
  await desktop.goto(`${url}/articles/043.html`, { waitUntil: 'load' })
  const beside = await desktop.evaluate(() => {
    const s = document.querySelector('.shot').getBoundingClientRect()
    const t = document.querySelector('pre.text').getBoundingClientRect()
    return t.left >= s.right && Math.abs(t.top - s.top) < 1
  })
  if (!beside) problems.push('articles/043.html at 1400 px: the text is not beside the shot')
  await desktop.close()
}

// The shots' disk, ZENE and DOS buttons lead to the downloads, the tunes and
// the colophon.
async function checkBarLinks(page, url, problems) {
  const expect = {
    'index.html': { 'Letöltés': '#downloads', 'Zene': '#music', 'Colophon': '#colophon' },
    'articles/043.html': { 'Letöltés': '../texts/043.txt', 'Zene': '../index.html#music',
      'Colophon': '../index.html#colophon' },
  }
  for (const [path, links] of Object.entries(expect)) {
    await page.goto(`${url}/${path}`, { waitUntil: 'load' })
    const found = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.shot a')]
      .map((a) => [a.title, a.getAttribute('href')])))
    for (const [label, href] of Object.entries(links)) {
      if (found[label] !== href) problems.push(`${path}: the ${label} button leads to ${found[label]}, not ${href}`)
    }
  }
}

async function main() {
  const o = options()
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zp51-edition-'))
  let browser
  let server
  const problems = []
  try {
    exportEdition(o, work)
    headlessShots(o, work)
    server = await serve(work)
    const base = `http://127.0.0.1:${server.address().port}`
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      `--user-data-dir=${path.join(work, 'profile')}`]
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox')
    browser = await puppeteer.launch({ executablePath: o.chromium, headless: true, args,
      defaultViewport: { width: 1400, height: 1000 } })
    const page = await browser.newPage()
    const index = await checkPage(page, `${base}/edition/index.html`, problems)
    if (index && index.audios !== 2) problems.push(`index.html has ${index.audios} audio elements, not 2`)
    await checkPage(page, `${base}/edition/articles/043.html`, problems)
    const picture = fs.readdirSync(path.join(work, 'edition', 'pictures')).find((f) => /^\d{3}\.html$/.test(f))
    if (!picture) problems.push('the edition has no picture page')
    else await checkPage(page, `${base}/edition/pictures/${picture}`, problems)
    for (let i = 0; i < compared.length; i++) {
      const differs = await samePixels(page, `${base}/edition/${compared[i].edition}`,
        `${base}/headless/shot-${i}-right.png`, `${base}/headless/shot-${i}-left.png`, belowBar)
      if (differs) problems.push(`${compared[i].edition} against the headless shots: ${differs}`)
    }
    await checkLayout(browser, `${base}/edition`, problems)
    await checkBarLinks(page, `${base}/edition`, problems)
  } finally {
    if (browser) await browser.close()
    if (server) server.close()
    if (o.keep) fs.cpSync(work, o.keep, { recursive: true })
    fs.rmSync(work, { recursive: true, force: true })
  }
  for (const p of problems) console.error(p)
  const checks = 4 + compared.length + 4
  console.log(`edition in the browser: ${checks} checks, ${problems.length} problems`)
  process.exit(problems.length === 0 ? 0 : 1)
}

main().catch((e) => {
  console.error(e)
  process.exit(1)
})
