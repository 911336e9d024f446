// The smallest WebGL 2 page: clear to one colour and present, once a frame. The browser tests use
// it as their reference: what the browser and its GL give with none of the game's own cost.
'use strict';
(function () {
  // Chosen so every channel differs and none is 0 or 255: a wrong channel order or a missing
  // clear shows in the pixel.
  const CLEAR = [51, 102, 153];
  const canvas = document.getElementById('canvas');
  const state = { clear: CLEAR, frames: 0, version: null, error: null, firstFrameMs: null, pixel: null };
  window.bare = state;

  const gl = canvas.getContext('webgl2', { antialias: false, alpha: false });
  if (!gl) {
    state.error = 'WebGL 2 is not available';
    return;
  }
  state.version = gl.getParameter(gl.VERSION);

  function frame() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    gl.viewport(0, 0, w, h);
    gl.clearColor(CLEAR[0] / 255, CLEAR[1] / 255, CLEAR[2] / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (state.frames === 0) {
      // Read back before presenting: after it the drawing buffer is undefined.
      const px = new Uint8Array(4);
      gl.readPixels(w >> 1, h >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
      state.pixel = Array.from(px);
      state.firstFrameMs = performance.now();
    }
    const err = gl.getError();
    if (err !== gl.NO_ERROR && !state.error) state.error = 'GL error 0x' + err.toString(16);
    state.frames++;
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
