// What the visitor sees: the program's frame (the hidden canvas #screen, at
// the mode's own size) copied onto #view, which fills the largest 4:3 box of
// the viewport sharp: nearest-neighbour to the largest whole multiple, then
// one smooth step to the box, as the window does. A setting keeps whole
// multiples only.
export const kPictureWidth = 640  // pointer positions and the layout box: the 640x480 picture
export const kPictureHeight = 480
const kWholeSetting = 'zp51.wholeMultiples'

export function createView({ screen, view, stage, onLayout }) {
  const screenContext = screen.getContext('2d', { alpha: false })
  const viewContext = view.getContext('2d', { alpha: false })
  let image = null
  let wholeOnly = false
  try { wholeOnly = localStorage.getItem(kWholeSetting) === '1' } catch (e) { /* no storage: the default */ }
  const size = { cssWidth: 0, cssHeight: 0, copyWidth: 0, copyHeight: 0 }

  // The picture's box in device pixels for an area of w x h device pixels.
  function pictureBox(w, h) {
    const scale = Math.floor(Math.min(w / kPictureWidth, h / kPictureHeight))
    if (wholeOnly && scale >= 1) return [kPictureWidth * scale, kPictureHeight * scale]
    const width = Math.floor(Math.min(w, h * kPictureWidth / kPictureHeight))
    return [width, Math.floor(width * kPictureHeight / kPictureWidth)]
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1
    const fullscreen = document.fullscreenElement === stage
    let areaWidth, areaHeight
    if (fullscreen) {
      areaWidth = stage.clientWidth
      areaHeight = stage.clientHeight
    } else {
      // Everything above the stage stays; the picture takes the rest of the viewport.
      const top = stage.getBoundingClientRect().top + window.scrollY
      const style = getComputedStyle(document.body)
      areaWidth = document.body.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)
      // Key buttons a text screen offers stay in sight below it.
      const keys = document.getElementById('keys')
      const below = keys && !keys.hidden ? keys.getBoundingClientRect().height : 0
      areaHeight = Math.max(120, window.innerHeight - top - below - parseFloat(style.paddingBottom))
    }
    const [w, h] = pictureBox(Math.floor(areaWidth * ratio), Math.floor(areaHeight * ratio))
    size.cssWidth = w / ratio
    size.cssHeight = h / ratio
    view.style.width = `${size.cssWidth}px`
    view.style.height = `${size.cssHeight}px`
    if (!fullscreen) stage.style.setProperty('--stage-height', `${Math.ceil(size.cssHeight)}px`)
    sizeCopy(w, h)
    if (onLayout) onLayout(size)
  }

  // The copy's backing store: the frame at the largest whole multiple of the
  // box (at least 1x); the browser's smooth scaling takes it the rest of the way.
  function sizeCopy(w, h) {
    const frameWidth = screen.width, frameHeight = screen.height
    const copyWidth = frameWidth * Math.max(1, Math.floor(w / frameWidth))
    const copyHeight = frameHeight * Math.max(1, Math.floor(h / frameHeight))
    if (view.width !== copyWidth || view.height !== copyHeight) {
      view.width = copyWidth
      view.height = copyHeight
    }
    size.copyWidth = copyWidth
    size.copyHeight = copyHeight
    view.classList.toggle('pixelated', copyWidth === w && copyHeight === h)
    copy()
  }

  function copy() {
    viewContext.imageSmoothingEnabled = false
    viewContext.drawImage(screen, 0, 0, view.width, view.height)
  }

  function present(pixels, width, height) {
    if (!image || image.width !== width || image.height !== height) {
      screen.width = width
      screen.height = height
      image = screenContext.createImageData(width, height)
      image.data.set(pixels)
      screenContext.putImageData(image, 0, 0)
      layout()
      return
    }
    image.data.set(pixels)
    screenContext.putImageData(image, 0, 0)
    copy()
  }

  // A point of the page to the 640x480 picture, clamped to it.
  function toPicture(clientX, clientY) {
    const r = view.getBoundingClientRect()
    const x = Math.floor((clientX - r.left) * kPictureWidth / r.width)
    const y = Math.floor((clientY - r.top) * kPictureHeight / r.height)
    return [Math.min(Math.max(x, 0), kPictureWidth - 1), Math.min(Math.max(y, 0), kPictureHeight - 1)]
  }

  function setWholeOnly(on) {
    wholeOnly = on
    try { localStorage.setItem(kWholeSetting, on ? '1' : '0') } catch (e) { /* kept for this visit only */ }
    layout()
  }

  window.addEventListener('resize', layout)
  window.addEventListener('orientationchange', layout)
  document.addEventListener('fullscreenchange', layout)
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout)
  return { layout, present, toPicture, size, setWholeOnly, wholeOnly: () => wholeOnly, screenContext }
}
