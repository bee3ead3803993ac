// trakrender's web page: the trip replayed on a canvas as the player replays
// it, or several trips one after another, each over the finished routes of
// those before it and with its own details and status line. Everything is drawn as palette indices into a screen of 1024 x 768
// bytes, by the player's routines ported as they are (the lines of
// platform/draw.cpp, the walk of player/playback.cpp, the status line of
// player/player_screens.cpp), and only then shown through the palette, so
// the canvas is trakrender's frame pixel for pixel. The page makes no
// request: the picture, the palette, the font and the trip are its own data.
// The canvas says where the replay stands: data-ready once the first screen
// is shown, data-element the element the walk is at, data-held "yes" while
// the page holds a frame and "no" while the walk runs, and data-frame N
// while it holds the frame after N elements (#element=N, the seek bar).
// Elements are counted over all the trips, the first trip's first.
"use strict";

(async function () {
  const WIDTH = 1024;
  const HEIGHT = 768;
  const MAX_X = WIDTH - 1;
  const MAX_Y = HEIGHT - 1;
  const FRAME_MS = 1000 / 60;
  const BOX_HALF = 15;
  const LINE_BREAK = 13;

  const data = JSON.parse(document.getElementById("trip").textContent);
  const canvas = document.getElementById("screen");
  const seek = document.getElementById("seek");
  const context = canvas.getContext("2d");
  const image = context.createImageData(WIDTH, HEIGHT);
  const shownPixels = new Uint32Array(image.data.buffer);
  const screen = new Uint8Array(WIDTH * HEIGHT);

  function bytesOf(base64) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // The picture is an 8-bit paletted PNG; it is decoded here to its palette
  // indices, which a browser's own decoding would turn into colours.
  async function decodePng(bytes) {
    const view = new DataView(bytes.buffer);
    const palette = new Uint8Array(768);
    const compressed = [];
    let width = 0;
    let height = 0;
    for (let at = 8; at + 8 <= bytes.length;) {
      const length = view.getUint32(at);
      const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      const body = bytes.subarray(at + 8, at + 8 + length);
      if (type === "IHDR") {
        width = view.getUint32(at + 8);
        height = view.getUint32(at + 12);
      } else if (type === "PLTE") {
        palette.set(body.subarray(0, 768));
      } else if (type === "IDAT") {
        compressed.push(body);
      } else if (type === "IEND") {
        break;
      }
      at += 12 + length;
    }
    const stream = new Blob(compressed).stream().pipeThrough(new DecompressionStream("deflate"));
    const raw = new Uint8Array(await new Response(stream).arrayBuffer());
    const pixels = new Uint8Array(width * height);
    for (let y = 0; y < height; ++y) {
      const filter = raw[y * (width + 1)];
      const from = y * (width + 1) + 1;
      const row = y * width;
      for (let x = 0; x < width; ++x) {
        const a = x > 0 ? pixels[row + x - 1] : 0;
        const b = y > 0 ? pixels[row - width + x] : 0;
        const c = x > 0 && y > 0 ? pixels[row - width + x - 1] : 0;
        let value = raw[from + x];
        if (filter === 1) {
          value += a;
        } else if (filter === 2) {
          value += b;
        } else if (filter === 3) {
          value += (a + b) >> 1;
        } else if (filter === 4) {
          const p = a + b - c;
          const pa = Math.abs(p - a);
          const pb = Math.abs(p - b);
          const pc = Math.abs(p - c);
          value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        pixels[row + x] = value;
      }
    }
    return { pixels, palette };
  }

  // The patches and the routes come as zlib streams.
  async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  const picture = await decodePng(bytesOf(data.picture));
  const furnitureRuns = await inflate(bytesOf(data.furniture));
  const messageRuns = await inflate(bytesOf(data.message));
  const font = bytesOf(data.font);
  // Each trip with its last element and the elements of the trips before it.
  const trips = [];
  let total = 0;
  for (const loaded of data.trips) {
    const route = JSON.parse(new TextDecoder().decode(await inflate(bytesOf(loaded.route))));
    const details = await inflate(bytesOf(loaded.details));
    const last = route.length / 5;
    trips.push({ ...loaded, route, details, last, before: total });
    total += last;
  }
  const several = trips.length > 1;
  let tripIndex = 0;
  let trip = trips[0];  // the trip being drawn
  // Each palette entry as the canvas's red, green, blue and opaque alpha.
  const colours = new Uint32Array(256);
  for (let i = 0; i < 256; ++i) {
    const [red, green, blue] = picture.palette.subarray(3 * i, 3 * i + 3);
    colours[i] = (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0;
  }

  // ---- The drawing primitives: clipped to the screen, as the platform's.

  function plot(x, y, colour) {
    if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) screen[y * WIDTH + x] = colour;
  }

  function getPixel(x, y) {
    return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT ? screen[y * WIDTH + x] : 0;
  }

  function fillBox(x1, y1, x2, y2, colour) {
    const left = Math.max(Math.min(x1, x2), 0);
    const right = Math.min(Math.max(x1, x2), MAX_X);
    const top = Math.max(Math.min(y1, y2), 0);
    const bottom = Math.min(Math.max(y1, y2), MAX_Y);
    for (let y = top; y <= bottom && left <= right; ++y) screen.fill(colour, y * WIDTH + left, y * WIDTH + right + 1);
  }

  // Bresenham from the end with the smaller coordinate along the major axis,
  // both ends included; a thick line adds the neighbours on either side across
  // the major axis at every step.
  function line(x1, y1, x2, y2, colour, thick) {
    const margin = thick ? 1 : 0;
    if ((x1 < -margin && x2 < -margin) || (y1 < -margin && y2 < -margin) ||
        (x1 > MAX_X + margin && x2 > MAX_X + margin) || (y1 > MAX_Y + margin && y2 > MAX_Y + margin)) {
      return;
    }
    const dx = Math.abs(x2 - x1);
    const dy = Math.abs(y2 - y1);
    const xMajor = dx >= dy;
    if (xMajor ? x1 > x2 : y1 > y2) {
      [x1, x2] = [x2, x1];
      [y1, y2] = [y2, y1];
    }
    const major = xMajor ? dx : dy;
    const minor = xMajor ? dy : dx;
    const minorStep = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
    let error = 2 * minor - major;
    let x = x1;
    let y = y1;
    for (let i = 0; i <= major; ++i) {
      plot(x, y, colour);
      if (thick && xMajor) {
        plot(x, y - 1, colour);
        plot(x, y + 1, colour);
      } else if (thick) {
        plot(x - 1, y, colour);
        plot(x + 1, y, colour);
      }
      if (error > 0) {
        if (xMajor) y += minorStep;
        else x += minorStep;
        error -= 2 * major;
      }
      error += 2 * minor;
      if (xMajor) ++x;
      else ++y;
    }
  }

  // Midpoint circle, the eight octants mirrored.
  function circle(cx, cy, radius, colour) {
    let x = 0;
    let y = radius;
    let decision = 1 - radius;
    while (x <= y) {
      plot(cx + x, cy + y, colour);
      plot(cx - x, cy + y, colour);
      plot(cx + x, cy - y, colour);
      plot(cx - x, cy - y, colour);
      plot(cx + y, cy + x, colour);
      plot(cx - y, cy + x, colour);
      plot(cx + y, cy - x, colour);
      plot(cx - y, cy - x, colour);
      if (decision < 0) {
        decision += 2 * x + 3;
      } else {
        decision += 2 * (x - y) + 5;
        --y;
      }
      ++x;
    }
  }

  // The 8 x 8 font: code page 437 codes, each glyph eight rows from the top,
  // the leftmost pixel the top bit.
  function drawText(x, y, codes, colour) {
    for (let i = 0; i < codes.length; ++i) {
      const left = x + 8 * i;
      if (left > MAX_X || left + 8 <= 0 || y > MAX_Y || y + 8 <= 0) continue;
      for (let row = 0; row < 8; ++row) {
        const bits = font[codes[i] * 8 + row];
        for (let column = 0; column < 8; ++column) {
          if (bits & (0x80 >> column)) plot(left + column, y + row, colour);
        }
      }
    }
  }

  function codesOf(text) {
    return Array.from(text, (character) => character.charCodeAt(0));
  }

  function getImage(left, top, right, bottom) {
    const box = { width: right - left + 1, height: bottom - top + 1, pixels: null };
    box.pixels = new Uint8Array(box.width * box.height);
    for (let row = 0; row < box.height; ++row) {
      for (let column = 0; column < box.width; ++column) {
        box.pixels[row * box.width + column] = getPixel(left + column, top + row);
      }
    }
    return box;
  }

  function putImage(left, top, box) {
    for (let row = 0; row < box.height; ++row) {
      for (let column = 0; column < box.width; ++column) {
        plot(left + column, top + row, box.pixels[row * box.width + column]);
      }
    }
  }

  // A patch of the page's data: runs of pixels, each its first pixel's
  // offset (4 bytes), its length (2 bytes) and its palette indices.
  function applyRuns(runs) {
    for (let at = 0; at < runs.length;) {
      const start = runs[at] | (runs[at + 1] << 8) | (runs[at + 2] << 16) | (runs[at + 3] << 24);
      const length = runs[at + 4] | (runs[at + 5] << 8);
      screen.set(runs.subarray(at + 6, at + 6 + length), start);
      at += 6 + length;
    }
  }

  // ---- The player's state and screens.

  // Where the walk stands in the player's loop: BEFORE_DRAW, the iteration
  // that draws the element reached (when the walk moved) or waits; AT_KEYS,
  // drawn, where keys are read before the speed moves the walk on;
  // PASS_ENDED, the box put back at the end of a pass, the next not begun.
  const BEFORE_DRAW = 0;
  const AT_KEYS = 1;
  const PASS_ENDED = 2;

  const player = {
    markerX: 0, markerY: 0, prevX: 0, prevY: 0, current: 1, speed: 1, accumulator: 0, passCount: 0,
    panelOn: data.panelOn, trackOn: true, ringOn: true, box: null, boxStale: false, moved: true,
    phase: BEFORE_DRAW,
  };

  function padLeft(text, width) {
    return text.length < width ? " ".repeat(width - text.length) + text : text;
  }

  // As "%.2f" writes it, right-aligned in 5.
  function twoDecimals(value) {
    const text = value === 0 && 1 / value < 0 ? "-0.00" : value.toFixed(2);
    return padLeft(text, 5);
  }

  function progressText() {
    const percent = trip.last > 0 ? (100.0 * player.current) / trip.last : 0.0;
    return padLeft(String(Math.floor(percent + 0.5)), 3);
  }

  function statusLine() {
    if (!player.panelOn) return;
    fillBox(0, 0, MAX_X - 50, 17, 0);
    drawText(10, 10, codesOf("X:" + padLeft(String(player.markerX), 3)), 255);
    drawText(60, 10, codesOf("Y:" + padLeft(String(player.markerY), 3)), 255);
    drawText(110, 10, codesOf("Cislo:" + player.current + "/" + trip.elements), 255);
    drawText(230, 10, codesOf("Progress:" + progressText() + "%"), 255);
    drawText(360, 10, codesOf("Step:" + twoDecimals(player.speed)), 255);
    drawText(460, 10, codesOf("POM:" + twoDecimals(player.accumulator)), 255);
    drawText(750, 10, codesOf("File_Name:").concat(trip.fileName), 237);
  }

  // The 40 x 40 pixels around the point at twice the size in x 21..100,
  // y 661..740, the table counted 1..40 as it was.
  const magnified = new Uint8Array(41 * 41);
  function drawMagnifier(x, y) {
    for (let column = 1; column <= 40; ++column) {
      for (let row = 1; row <= 40; ++row) magnified[column * 41 + row] = getPixel(x - 20 + column, y - 20 + row);
    }
    for (let p = 1; p <= 80; ++p) {
      for (let q = 1; q <= 80; ++q) plot(20 + p, 660 + q, magnified[((p + 1) >> 1) * 41 + ((q + 1) >> 1)]);
    }
  }

  function saveUnderMarker(x, y) {
    player.box = getImage(x - BOX_HALF, y - BOX_HALF, x + BOX_HALF, y + BOX_HALF);
  }

  function putBackMarkerBox(x, y) {
    if (!player.boxStale) putImage(x - BOX_HALF, y - BOX_HALF, player.box);
  }

  function drawRulerPair(rx, ry, colour) {
    line(0, ry, 10, ry, colour, false);
    const digits = padLeft(String(ry), 3);
    [5, 14, 23].forEach((offset, i) => drawText(0, ry + offset, [digits.charCodeAt(i)], colour));
    line(rx, MAX_Y - 10, rx, MAX_Y, colour, false);
    drawText(rx, MAX_Y - 10, codesOf(" " + rx), colour);
  }

  function drawMarker() {
    if (!player.panelOn) return;
    if (player.ringOn) {
      circle(player.markerX, player.markerY, 13, 250);
      circle(player.markerX, player.markerY, 14, 0);
      circle(player.markerX, player.markerY, 12, 0);
    }
    drawRulerPair(player.prevX, player.prevY, 0);
    drawRulerPair(player.markerX, player.markerY, 250);
  }

  // Each character where the width of its line so far, itself included, puts
  // it (one character right of where it was typed, as notes always were
  // drawn), over its shadow one pixel right and down.
  function drawNote(x, y, colour, text) {
    let row = 0;
    let length = 0;
    for (const code of text) {
      if (code === LINE_BREAK) {
        ++row;
        length = 0;
        continue;
      }
      ++length;
      const px = x + 8 * length;
      const py = y + 9 * row;
      drawText(px + 1, py + 1, [code], 0);
      drawText(px, py, [code], colour);
    }
  }

  function drawStep(full) {
    const e = player.current;
    if (e < 1 || e > trip.last) return;
    const [xFrom, yFrom, xTo, yTo, colour] = trip.route.slice(5 * (e - 1), 5 * e);
    player.prevX = player.markerX;
    player.prevY = player.markerY;
    player.markerX = xFrom;
    player.markerY = yFrom;
    // Read before the old box is put back and the new line drawn.
    if (full && player.panelOn) {
      statusLine();
      drawMagnifier(player.markerX, player.markerY);
    }
    const markerMoved = player.prevX !== player.markerX || player.prevY !== player.markerY;
    if (markerMoved) putBackMarkerBox(player.prevX, player.prevY);
    if (player.trackOn) line(xFrom, yFrom, xTo, yTo, colour, true);
    // The box holds the new line but not the marker.
    if (markerMoved || player.boxStale) {
      saveUnderMarker(player.markerX, player.markerY);
      player.boxStale = false;
    }
    drawMarker();
    for (const note of trip.notes) {
      if (note.anchor === e) drawNote(note.x, note.y, (note.colour + player.passCount) % 256, note.text);
    }
  }

  // What the player's redraw adds to the picture with the panel: the trip's
  // details, then the title line, borders and icons.
  function drawPanel() {
    applyRuns(trip.details);
    applyRuns(furnitureRuns);
  }

  // What stands under trip k: the picture, and over it the passes of the
  // trips before it as they end with the panel off and the player's state
  // as it starts. Each is made once, when it is first needed.
  const under = [picture.pixels];
  function underTrip(k) {
    while (under.length <= k) {
      const n = under.length - 1;
      const kept = { ...player };
      const keptIndex = tripIndex;
      useTrip(n);
      Object.assign(player, { panelOn: false, trackOn: true, ringOn: true });
      walkAfresh(under[n], trip.last);
      under.push(screen.slice());
      Object.assign(player, kept);
      useTrip(keptIndex);
    }
    return under[k];
  }

  function useTrip(k) {
    tripIndex = k;
    trip = trips[k];
  }

  // The whole-screen redraw: what stands under the trip, and with the panel
  // what the player's redraw adds to it.
  function redraw() {
    screen.set(underTrip(tripIndex));
    if (player.panelOn) drawPanel();
    player.boxStale = true;
  }

  function endPass() {
    putBackMarkerBox(player.markerX, player.markerY);
    ++player.passCount;
    player.phase = PASS_ENDED;
  }

  // A pass starts with its message (with the panel on) and where the last
  // one ran off: forwards from element 1, backwards from the last.
  function beginPass() {
    if (several) {
      beginNextTrip(player.current >= 1);
      return;
    }
    if (player.panelOn) applyRuns(messageRuns);
    if (player.current >= trip.last) player.current = 1;
    if (player.current < 1) player.current = trip.last;
    player.phase = BEFORE_DRAW;
  }

  // With several trips a walk that runs off a trip goes on with the next
  // (after the last, the first, over the picture alone again), or backwards
  // with the one before (before the first, the last), over the finished
  // routes of the trips before it and, backwards, its own. Each begins as
  // the player begins a trip; the speed and the switches stay as they were.
  function beginNextTrip(forwards) {
    const count = trips.length;
    const next = forwards ? (tripIndex + 1) % count : (tripIndex + count - 1) % count;
    const ground = underTrip(forwards ? next : next + 1);
    useTrip(next);
    screen.set(ground);
    if (player.panelOn) drawPanel();
    startMarker();
    player.passCount = 0;
    player.current = forwards ? 1 : trip.last;
    if (player.panelOn) applyRuns(messageRuns);
    player.phase = BEFORE_DRAW;
  }

  function startMarker() {
    player.markerX = player.prevX = data.marker[0];
    player.markerY = player.prevY = data.marker[1];
    saveUnderMarker(player.markerX, player.markerY);
    player.boxStale = false;
  }

  function takeWholeSteps() {
    let moved = false;
    while (Math.abs(player.accumulator) >= 1) {
      if (player.accumulator >= 1) {
        ++player.current;
        moved = true;
        player.accumulator -= 1;
      }
      if (player.accumulator <= -1) {
        --player.current;
        moved = true;
        player.accumulator += 1;
      }
    }
    return moved;
  }

  // The nearest whole number, halves away from zero.
  function rounded(value) {
    return Math.sign(value) * Math.round(Math.abs(value));
  }

  // The drawing of an iteration, and how long it lasts: a step that moved
  // costs a frame with the panel and 60 ms without; below full speed one
  // that did not move waits six slices of 10 - r ms.
  function drawOrWait() {
    player.phase = AT_KEYS;
    if (player.moved) {
      drawStep(true);
      return player.panelOn ? FRAME_MS : 60;
    }
    return Math.abs(player.speed) < 1 ? 6 * (10 - rounded(10 * player.speed)) : 0;
  }

  function moveOn() {
    player.accumulator += player.speed;
    player.moved = takeWholeSteps();
    if (player.current < 1 || player.current > trip.last) endPass();
    else player.phase = BEFORE_DRAW;
  }

  // Brings the walk to where the player reads keys.
  function reachKeys() {
    if (player.phase === PASS_ENDED) beginPass();
    if (player.phase === BEFORE_DRAW) drawOrWait();
  }

  // The screen after `count` elements of the trip's pass begun afresh at
  // speed 1 over `ground`, as trakrender replays it; with the last element
  // the pass ends.
  function walkAfresh(ground, count) {
    screen.set(ground);
    if (player.panelOn) drawPanel();
    player.passCount = 0;
    player.speed = 1.0;
    player.accumulator = 0;
    startMarker();
    player.current = 1;
    player.moved = true;
    if (player.panelOn) applyRuns(messageRuns);
    player.phase = BEFORE_DRAW;
    for (let e = 1; e <= count; ++e) {
      player.current = e;
      drawStep(true);
      player.phase = AT_KEYS;
    }
    if (count === trip.last) endPass();
  }

  // The screen after `count` elements of all the trips: the trips before
  // the one that holds the last of them finished, that one drawn so far.
  function replayTo(count) {
    count = Math.max(0, Math.min(count, total));
    let k = 0;
    while (k + 1 < trips.length && count > trips[k].before + trips[k].last) ++k;
    const ground = underTrip(k);
    useTrip(k);
    walkAfresh(ground, count - trip.before);
  }

  // ---- The player's keys.

  function jumpTo(target) {
    if (trip.last < 1) return;
    target = Math.max(1, Math.min(target, trip.last));
    if (player.current < target) {
      for (let e = player.current; e <= target; ++e) {
        player.current = e;
        drawStep(false);
      }
    } else if (player.current > target) {
      for (let e = player.current; e >= target; --e) {
        player.current = e;
        drawStep(false);
      }
    }
    player.current = target;
  }

  function setSpeed(speed) {
    return () => { player.speed = speed; };
  }

  const keyActions = {
    "F5": () => { player.trackOn = !player.trackOn; },
    "F6": () => { player.ringOn = !player.ringOn; },
    "ArrowUp": setSpeed(1.0),
    "ArrowDown": setSpeed(-1.0),
    "ArrowRight": setSpeed(2.0),
    "ArrowLeft": setSpeed(-2.0),
    "+": () => { player.speed += 0.1; },
    "-": () => { player.speed -= 0.1; },
    " ": setSpeed(0),
    "Tab": () => {
      player.panelOn = !player.panelOn;
      redraw();
    },
    // "0" jumps to the last element, the grave accent to element 3 and a digit
    // d to d x (elements div 10) + 2, in unsigned 16-bit arithmetic.
    "0": () => jumpTo(trip.elements),
    "`": () => jumpTo(3),
  };
  for (let digit = 1; digit <= 9; ++digit) {
    keyActions[String(digit)] = () => jumpTo((digit * Math.floor(trip.elements / 10) + 2) & 0xffff);
  }

  // ---- The page: the walk's timer, showing the screen, the controls.

  let timer = 0;  // the walk's next iteration; 0 while the page holds a frame

  function show() {
    for (let i = 0; i < screen.length; ++i) shownPixels[i] = colours[screen[i]];
    context.putImageData(image, 0, 0);
    seek.value = String(trip.before + player.current);
    canvas.dataset.element = String(trip.before + player.current);
    canvas.dataset.held = timer === 0 ? "yes" : "no";
  }

  function iterate() {
    delete canvas.dataset.frame;
    if (player.phase === AT_KEYS) moveOn();
    if (player.phase === PASS_ENDED) beginPass();
    const wait = drawOrWait();
    timer = setTimeout(iterate, wait);
    show();
  }

  function press(key) {
    const action = keyActions[key];
    if (!action) return;
    delete canvas.dataset.frame;
    reachKeys();
    action();
    statusLine();
    drawStep(false);
    if (timer === 0) timer = setTimeout(iterate, 0);
    show();
  }

  // Held at the frame after `count` elements (told by the canvas's
  // data-frame), until a key moves the walk on.
  function holdAt(count) {
    clearTimeout(timer);
    timer = 0;
    count = Math.max(0, Math.min(count, total));
    replayTo(count);
    show();
    seek.value = String(count);
    canvas.dataset.frame = String(count);
  }

  function fragmentElement() {
    const found = /^#element=(\d+)$/.exec(window.location.hash);
    return found ? Number(found[1]) : null;
  }

  window.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey || !(event.key in keyActions)) return;
    event.preventDefault();
    press(event.key);
  }, true);
  for (const button of document.querySelectorAll("button[data-key]")) {
    button.addEventListener("pointerdown", (event) => event.preventDefault());
    button.addEventListener("click", () => press(button.dataset.key));
  }
  // The seek bar holds the frame it is moved to; a click at the place the
  // walk is at holds that frame, though the bar's value does not change.
  let seekMoved = false;
  function seekTo() {
    holdAt(Number(seek.value));
    history.replaceState(null, "", "#element=" + seek.value);
  }
  seek.addEventListener("input", () => {
    seekMoved = true;
    seekTo();
  });
  seek.addEventListener("pointerup", () => {
    if (!seekMoved) seekTo();
    seekMoved = false;
  });
  window.addEventListener("hashchange", () => {
    const count = fragmentElement();
    if (count !== null) holdAt(count);
  });

  const start = fragmentElement();
  if (start !== null) {
    holdAt(start);
  } else {
    replayTo(0);
    iterate();
  }
  canvas.dataset.ready = "yes";
})();
