// The beep through Web Audio. The browser lets a page sound only after a key or a tap: the audio
// context is made at the first one, and a beep asked before it waits and sounds then. The
// context is suspended whenever the beeps have played, since a running context costs processor
// time. How many seconds of beeps may wait at most (a flood beyond is left out) and how long
// sound lingers before the context is suspended are the program's (its contract's "beep").

// The beep, with the page's state (`beeps`, `beepsLeftOut`, `audio`, `audioRuns`) and the
// program's constants once it runs (contract()).
export function makeBeep({state, contract}) {
  let samples = null;
  let audio = null;
  let beepBuffer = null;
  let queuedUntil = 0;
  let idleTimer = 0;
  let beepsEarly = 0;
  let gestured = false;

  // The beep's samples, from the program.
  function setBeep(beepSamples) {
    samples = beepSamples;
    if (gestured) makeAudio();
  }

  // The program runs: its constants are known.
  function start() {
    if (gestured) makeAudio();
  }

  function makeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (audio || !samples || !contract() || !Context) return; // no sound: the beeps are silent
    const {rate, most} = contract().beep;
    try {
      audio = new Context();
      beepBuffer = audio.createBuffer(1, samples.length, rate);
      beepBuffer.getChannelData(0).set(samples);
    } catch (error) {
      console.warn(`karometteran: no sound, the beeps are silent: ${error.message}`);
      audio = null;
      return;
    }
    audio.onstatechange = () => {
      state.audio = audio.state;
      if (audio.state === 'running') state.audioRuns++;
    };
    state.audio = audio.state;
    if (audio.state === 'running') state.audioRuns++;
    const waiting = Math.min(beepsEarly, Math.floor(most / beepBuffer.duration) + 1);
    state.beepsLeftOut += beepsEarly - waiting;
    beepsEarly = 0;
    for (let i = 0; i < waiting; i++) queueBeep();
    suspendWhenPlayed();
  }

  // A key or a tap: the first makes the audio context, for the beeps waiting and all later ones.
  function gesture() {
    if (gestured) return;
    gestured = true;
    makeAudio();
  }

  // One beep, asked by the program.
  function beep() {
    state.beeps++;
    if (!audio) {
      beepsEarly++;
      return;
    }
    queueBeep();
    if (audio.state !== 'running') {
      audio.resume().catch((error) => console.warn(`karometteran: no sound: ${error.message}`));
    }
    suspendWhenPlayed();
  }

  function queueBeep() {
    const now = audio.currentTime;
    const at = Math.max(now, queuedUntil);
    if (at - now > contract().beep.most) {
      state.beepsLeftOut++;
      return;
    }
    const source = audio.createBufferSource();
    source.buffer = beepBuffer;
    source.connect(audio.destination);
    source.start(at);
    queuedUntil = at + beepBuffer.duration;
  }

  function suspendWhenPlayed() {
    clearTimeout(idleTimer);
    const left = Math.max(0, queuedUntil - audio.currentTime);
    idleTimer = setTimeout(
      () => {
        idleTimer = 0;
        if (audio.currentTime >= queuedUntil) {
          if (audio.state === 'running') {
            audio
              .suspend()
              .catch((error) =>
                console.warn(`karometteran: sound not suspended: ${error.message}`),
              );
          }
        } else {
          suspendWhenPlayed(); // it started late: wait for the rest
        }
      },
      (left + contract().beep.linger) * 1000,
    );
  }

  return {setBeep, start, beep, gesture};
}
