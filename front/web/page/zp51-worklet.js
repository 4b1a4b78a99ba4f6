// The module player on the audio thread: libopenmpt (from chiptune3's build)
// renders in blocks of kBlockFrames, handed out 128 frames per call, with
// the settings chiptune3's own worklet uses. It reports nothing back: the
// page needs no position, and a message per call would cost both threads.
import libopenmptFactory from './chiptune3/libopenmpt.worklet.js'

const kBlockFrames = 2048
const kStereoSeparationParam = 2
const kInterpolationFilterParam = 3

let openmpt = null
const ready = libopenmptFactory().then(m => { openmpt = m })

function withCString(text, use) {
  const stack = openmpt.stackSave()
  const pointer = openmpt.stackAlloc(text.length + 1)
  for (let i = 0; i < text.length; i++) openmpt.HEAP8[pointer + i] = text.charCodeAt(i)
  openmpt.HEAP8[pointer + text.length] = 0
  const result = use(pointer)
  openmpt.stackRestore(stack)
  return result
}

class ModuleProcessor extends AudioWorkletProcessor {
  constructor() {
    super()
    this.module = 0
    this.left = new Float32Array(kBlockFrames)
    this.right = new Float32Array(kBlockFrames)
    this.filled = 0  // frames rendered into left/right
    this.served = 0  // of those, frames already handed out
    this.port.onmessage = e => {
      if (e.data.cmd === 'play') ready.then(() => this.play(e.data.module))
      else if (e.data.cmd === 'stop') this.stop()
    }
  }

  play(bytes) {
    this.stop()
    const data = new Uint8Array(bytes)
    const file = openmpt._malloc(data.byteLength)
    openmpt.HEAPU8.set(data, file)
    this.module = openmpt._openmpt_module_create_from_memory(file, data.byteLength, 0, 0, 0)
    openmpt._free(file)
    if (!this.module) return
    withCString('render.resampler.emulate_amiga', key => withCString('1', value =>
      openmpt._openmpt_module_ctl_set(this.module, key, value)))
    withCString('render.resampler.emulate_amiga_type', key => withCString('a1200', value =>
      openmpt._openmpt_module_ctl_set(this.module, key, value)))
    openmpt._openmpt_module_set_repeat_count(this.module, -1)
    openmpt._openmpt_module_set_render_param(this.module, kStereoSeparationParam, 100)
    openmpt._openmpt_module_set_render_param(this.module, kInterpolationFilterParam, 0)
    this.leftPointer = openmpt._malloc(4 * kBlockFrames)
    this.rightPointer = openmpt._malloc(4 * kBlockFrames)
  }

  stop() {
    if (!this.module) return
    openmpt._openmpt_module_destroy(this.module)
    openmpt._free(this.leftPointer)
    openmpt._free(this.rightPointer)
    this.module = 0
    this.filled = this.served = 0
  }

  render() {
    const frames = openmpt._openmpt_module_read_float_stereo(this.module, sampleRate, kBlockFrames,
      this.leftPointer, this.rightPointer)
    this.left.set(openmpt.HEAPF32.subarray(this.leftPointer >> 2, (this.leftPointer >> 2) + frames))
    this.right.set(openmpt.HEAPF32.subarray(this.rightPointer >> 2, (this.rightPointer >> 2) + frames))
    this.filled = frames
    this.served = 0
  }

  process(inputs, outputs) {
    if (!this.module) return true  // silence
    const left = outputs[0][0], right = outputs[0][1]
    let done = 0
    while (done < left.length) {
      if (this.served === this.filled) {
        this.render()
        if (this.filled === 0) break  // the tune ended (it repeats, so only on an error)
      }
      const n = Math.min(left.length - done, this.filled - this.served)
      left.set(this.left.subarray(this.served, this.served + n), done)
      right.set(this.right.subarray(this.served, this.served + n), done)
      this.served += n
      done += n
    }
    return true
  }
}

registerProcessor('zp51-module-player', ModuleProcessor)
