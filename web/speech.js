// What the screen says, for a screen reader: where the program waits for the player it tells
// what its screen says, its texts, each under a name that stays while it stands in its place,
// and the disks on each pole. The live region keeps one paragraph for each, in the screen's
// order, and changes only those that changed, which a screen reader then reads; "again" (the
// program beeped and asks the same) has the last ones read once more.

// The live region's voice, with the page's state (its `spoken`).
export function makeSpeech({state}) {
  const spoken = document.getElementById('spoken');
  let lastChanged = [];
  let toggle = false;

  // The program's text: a first line ("again" or empty), then a line for each paragraph, its
  // name and its words separated by a tab.
  function speak(text) {
    const [flag, ...rows] = text.split('\n');
    const lines = rows.filter((row) => row).map((row) => row.split('\t'));
    const kept = new Map([...spoken.children].map((p) => [p.dataset.key, p]));
    const changed = [];
    let before = spoken.firstChild;
    for (const [key, said] of lines) {
      let p = kept.get(key);
      kept.delete(key);
      if (!p) {
        p = document.createElement('p');
        p.dataset.key = key;
      }
      if (p.dataset.said !== said) {
        p.dataset.said = said;
        p.textContent = said;
        changed.push(p);
      }
      if (p !== before) spoken.insertBefore(p, before);
      before = p.nextSibling;
    }
    for (const p of kept.values()) p.remove();
    if (changed.length > 0) {
      lastChanged = changed;
    } else if (flag === 'again') {
      // The same words once more: a change a screen reader notices, invisible to the eye.
      toggle = !toggle;
      for (const p of lastChanged) p.textContent = p.dataset.said + (toggle ? '\u00a0' : '');
    }
    state.spoken = lines.map(([, said]) => said).join('\n');
  }

  return {speak};
}
