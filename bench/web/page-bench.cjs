// Runs decode_bench's browser build in a page of the system Chromium and
// prints its result line: node page-bench.cjs DIR CHROMIUM
// DIR holds decode_bench.js and .wasm (built for the web with INVOKE_RUN=0)
// and the issue as issue.bin; the page is served from there.
const fs = require('fs')
const http = require('http')
const os = require('os')
const path = require('path')
const puppeteer = require('puppeteer-core')

const [dir, chromium] = process.argv.slice(2)
const page = `<!doctype html><meta charset="utf-8"><title>decode</title><script>
var Module = { print: line => { window.result = line }, printErr: line => { window.result = 'error: ' + line },
  onRuntimeInitialized: async () => {
    const bytes = new Uint8Array(await (await fetch('issue.bin')).arrayBuffer())
    FS.writeFile('/issue.bin', bytes)
    callMain(['/issue.bin', '40'])
  } }
</script><script src="decode_bench.js"></script>`

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://127.0.0.1').pathname
  if (name === '/') {
    res.writeHead(200, { 'Content-Type': 'text/html' })
    res.end(page)
    return
  }
  const file = path.join(dir, path.basename(name))
  if (!fs.existsSync(file)) {
    res.writeHead(404)
    res.end()
    return
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' })
  fs.createReadStream(file).pipe(res)
})

;(async () => {
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve))
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'decode-bench-'))
  const args = ['--headless', '--disable-gpu', '--no-first-run', `--user-data-dir=${profile}`]
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox')
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
    ignoreDefaultArgs: ['--headless=new'] })
  try {
    const tab = await browser.newPage()
    await tab.goto(`http://127.0.0.1:${server.address().port}/`)
    await tab.waitForFunction(() => window.result, { timeout: 120000, polling: 100 })
    console.log(await tab.evaluate(() => window.result))
  } finally {
    await browser.close()
    server.close()
    fs.rmSync(profile, { recursive: true, force: true })
  }
})().catch(e => { console.error(e); process.exit(1) })
