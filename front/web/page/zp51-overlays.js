// The page's furniture around the picture: the loading progress, the notice
// (the reader's end, a failure, a new version), the downloads of the files it
// saves, and the help and about dialogs.
const $ = id => document.getElementById(id)
const kKeptDownloads = 5

// `layout` lays the page out again when a box comes or goes; `offered` is
// told the name of each file offered as a download.
export function createOverlays({ layout, offered }) {
  for (const [button, dialog] of [['help-button', 'help'], ['about-button', 'about']]) {
    $(button).addEventListener('click', () => $(dialog).showModal())
  }

  // ---- Loading, with the bytes and the step in sight ----
  // `files` holds { received, total } of each file being fetched.
  const progress = {
    files: new Map(),
    show(step) {
      let received = 0, total = 0, known = true
      for (const f of this.files.values()) {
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
    },
    step(text) { $('progress-step').textContent = text },
    hide() {
      $('progress').hidden = true
      layout()
    },
  }

  // ---- The notice ----
  function notice(parts) {
    const box = $('notice')
    box.replaceChildren(...parts)
    box.hidden = false
    layout()
  }
  function button(label, onClick) {
    const b = document.createElement('button')
    b.type = 'button'
    b.textContent = label
    b.addEventListener('click', onClick)
    return b
  }
  function said(message) {
    const text = document.createElement('span')
    text.textContent = message
    return text
  }
  // A message with "Read again", which loads the page anew.
  function ending(message) {
    notice([said(message), button('Read again', () => location.reload())])
  }
  function newVersion() {
    notice([said('A new version of this page is here: reload to read it.'), button('Reload', () => location.reload())])
  }

  // ---- Downloads ----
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
      layout()
    }
    box.append(link)
    link.click()
    offered(name)
    downloadLinks.push(link)
    // The latest few stay to click again; the others go, and their data with them.
    while (downloadLinks.length > kKeptDownloads) {
      const old = downloadLinks.shift()
      old.remove()
      URL.revokeObjectURL(old.href)
    }
  }

  return { progress, ending, newVersion, offer }
}
