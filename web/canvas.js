// The picture on the page: the program's picture kept at its own size, and the canvas that shows
// it, as large as the page is in device pixels, placed by the program's rule; full screen (F11
// and the page's button) and whole multiples only (F10).

// The page's canvas and its picture, for a program that puts its pictures there (program's
// exports _page_place and _page_paint), with the page's state, the program's constants once it
// runs (contract()), and the kept F10 choice (keep).
export function makeCanvas({program, state, contract, keep}) {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const loading = document.getElementById('loading');
  const root = document.documentElement;
  const areaBox = document.getElementById('area');
  const upright = window.matchMedia('(orientation: portrait)');

  // The program's picture at its own size.
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d', {alpha: false});

  // F10: whole multiples of the picture only, centred on black, instead of the largest area
  // of its shape.
  let whole = keep.whole(); // as the player last left it
  state.whole = whole;

  // The parts of the program's picture (width by height pixels R, G, B, A) that changed: left,
  // top, width and height of each, four numbers a part.
  function show(rgba, width, height, parts) {
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    const given = new ImageData(rgba, width, height);
    for (let i = 0; i + 3 < parts.length; i += 4) {
      const [x, y, w, h] = parts.subarray(i, i + 4);
      pictureContext.putImageData(given, 0, 0, x, y, w, h);
      // Elsewhere the program puts the parts that changed, scaled.
      if (state.scale >= 1) drawWhole(x, y, w, h);
    }
    const now = performance.now();
    if (state.pictures === 0) {
      state.firstPicture = now;
      place();
      root.classList.add('ready');
      loading.hidden = true;
    }
    state.pictures++;
    state.lastPicture = now;
  }

  // Parts of the picture as the program scaled it to its place: left, top, width and height
  // of each, four numbers a part.
  function put(rgba, width, height, parts) {
    const at = state.place;
    if (!at || at.width !== width || at.height !== height) return; // a place given up
    const scaled = new ImageData(rgba, width, height);
    for (let i = 0; i + 3 < parts.length; i += 4) {
      context.putImageData(scaled, at.x, at.y, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
    }
  }

  // The canvas covers the page, a canvas pixel to each device pixel, and the picture is drawn
  // into its place there on black. At a whole scale each picture pixel is a square of whole
  // device pixels, enlarged here without smoothing; at any other size the program scales the
  // picture sharply, as the window does, and puts it in pixel for pixel. (A canvas of the
  // picture's own size would land on fractions of device pixels at densities like 1.25 or 1.5,
  // and the browser would resample it.)
  function paint() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (state.scale >= 1) {
      drawWhole();
    } else {
      program._page_paint();
    }
  }

  // The picture's part (all of it when none is given), each pixel a square of whole device
  // pixels.
  function drawWhole(x = 0, y = 0, w = picture.width, h = picture.height) {
    const at = state.place;
    const scale = state.scale;
    context.imageSmoothingEnabled = false;
    context.drawImage(
      picture,
      x,
      y,
      w,
      h,
      at.x + x * scale,
      at.y + y * scale,
      w * scale,
      h * scale,
    );
  }

  // Where the program placed the picture, as _page_place gives it (placed).
  let placed = null;
  function setPlaced(x, y, width, height, scale) {
    placed = {x, y, width, height, scale};
  }

  // Placed by the program's rule, as the window is, in the page's device pixels: the largest
  // area of the picture's shape, black bars on one axis only, or with F10 the largest whole
  // multiple, centred on black. Until the program runs there is nothing to place.
  function place() {
    if (!state.running) return;
    const ratio = window.devicePixelRatio || 1;
    // Upright, the picture takes the page's width and the keys the rest below it: the area is
    // of the picture's shape, in whole CSS pixels, so that it ends on a device pixel as nearly
    // as the page's own height does.
    const {width: pictureWidth, height: pictureHeight} = contract();
    areaBox.style.height = upright.matches
      ? Math.ceil((root.clientWidth * pictureHeight) / pictureWidth) + 'px'
      : '';
    const area = areaBox.getBoundingClientRect();
    const cssWidth = Math.max(1, area.width);
    const cssHeight = Math.max(1, area.height);
    // The browser gives the page's CSS pixels as many device pixels as they round to; where
    // that is a half pixel more, the last row or column is only half on the screen, and the
    // picture keeps off it.
    const width = Math.max(1, Math.round(cssWidth * ratio));
    const height = Math.max(1, Math.round(cssHeight * ratio));
    program._page_place(
      Math.max(1, Math.floor(cssWidth * ratio + 1e-6)),
      Math.max(1, Math.floor(cssHeight * ratio + 1e-6)),
      whole ? 1 : 0,
    );
    const {x, y, width: w, height: h, scale} = placed;
    const last = state.place;
    const changed =
      canvas.width !== width ||
      canvas.height !== height ||
      !last ||
      last.x !== x ||
      last.y !== y ||
      last.width !== w ||
      last.height !== h ||
      state.scale !== Math.max(0, scale);
    state.scale = Math.max(0, scale);
    state.place = {x, y, width: w, height: h};
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (changed) paint();
  }
  window.addEventListener('resize', place);
  document.addEventListener('fullscreenchange', place);

  // F11, and the page's own button. A browser may refuse it (no press of the player's just
  // before): the page stays as it is, and says why on the console.
  function fullScreen() {
    const refused = (error) => console.warn(`karometteran: full screen refused: ${error.message}`);
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(refused);
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(refused);
    }
  }
  const fullButton = document.getElementById('full');
  fullButton.addEventListener('click', fullScreen);
  // Only where the browser can go full screen (not an iPhone's Safari, nor a frame that may not).
  if (!root.requestFullscreen || document.fullscreenEnabled === false) fullButton.hidden = true;

  // F10.
  function wholeScale() {
    whole = !whole;
    state.whole = whole;
    keep.setWhole(whole);
    place();
  }

  return {canvas, picture, show, put, placed: setPlaced, place, fullScreen, wholeScale};
}
