// The music: an AudioContext made at the first click or key (browsers let
// audio start only then), and the module player (zp51-worklet.js with
// libopenmpt, 1.8 MB) fetched only when the program first plays a tune.
// The program's fade sets the gain one step per display frame.
export function createMusic() {
  const music = {
    context: null,
    node: null,     // the worklet, once loaded
    gainNode: null,
    analyser: null,
    loading: null,
    module: null,   // the bytes playing (or to play once the player is there)
    gain: 1,
    volumes: [],    // [ms, gain] the program set since the last tune started
    fetched: false, // whether the player has been asked for

    available() {
      return typeof AudioContext !== 'undefined' && typeof AudioWorkletNode !== 'undefined'
    },

    // At a click or key: the context, which then may run at any later time.
    gesture() {
      if (this.context || !this.available()) return
      // Music needs no short output latency: larger buffers wake the audio
      // thread less often. The fade still takes its steps, one per frame.
      this.context = new AudioContext({ latencyHint: 'playback' })
      this.gainNode = this.context.createGain()
      this.gainNode.gain.value = this.gain
      this.gainNode.connect(this.context.destination)
      this.analyser = this.context.createAnalyser()
      this.gainNode.connect(this.analyser)
      if (this.module) this.start()
      else this.context.suspend().catch(() => {})
    },

    load() {
      if (this.loading) return this.loading
      this.fetched = true
      this.loading = this.context.audioWorklet.addModule(new URL('zp51-worklet.js', import.meta.url)).then(() => {
        this.node = new AudioWorkletNode(this.context, 'zp51-module-player',
          { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] })
        this.node.connect(this.gainNode)
      }).catch(e => console.error(`The music player could not load: ${e}`))
      return this.loading
    },

    start() {
      const module = this.module
      this.context.resume().catch(() => {})
      this.load().then(() => {
        if (this.node && this.module === module) this.node.port.postMessage({ cmd: 'play', module: module.slice(0) })
      })
    },

    play(bytes) {
      this.volumes = []
      this.module = bytes
      if (this.context) this.start()
    },

    volume(gain) {
      this.gain = gain
      this.volumes.push([performance.now(), gain])
      if (this.gainNode) this.gainNode.gain.value = gain
    },

    stop() {
      this.module = null
      if (this.node) this.node.port.postMessage({ cmd: 'stop' })
      // Without a tune the audio thread rests.
      if (this.context) this.context.suspend().catch(() => {})
    },

    // The output's peak; a suspended context sends nothing out.
    level() {
      if (!this.analyser || this.context.state !== 'running') return 0
      const samples = new Float32Array(this.analyser.fftSize)
      this.analyser.getFloatTimeDomainData(samples)
      let peak = 0
      for (const v of samples) peak = Math.max(peak, Math.abs(v))
      return peak
    },
  }
  return music
}
