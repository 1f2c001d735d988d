// The live test card: colour bars, a sweeping clock hand and the channel's
// name, drawn on a canvas at whatever size the canvas has on screen, with a
// quiet tone. It stands in for video where a channel has no media file.
(function () {
  'use strict';

  var BARS = ['#c0c0c0', '#c0c000', '#00c0c0', '#00c000', '#c000c0', '#c00000', '#0000c0'];
  var REVERSE = ['#0000c0', '#131313', '#c000c0', '#131313', '#00c0c0', '#131313', '#c0c0c0'];

  function hueOf(text) {
    var h = 0;
    for (var i = 0; i < text.length; i++) h = (h * 31 + text.charCodeAt(i)) % 360;
    return h;
  }

  function pad(n, width) {
    var s = String(n);
    while (s.length < width) s = '0' + s;
    return s;
  }

  // Largest font size (up to `max`) at which `text` fits `width`.
  function fitFont(ctx, text, weight, family, max, width) {
    var size = Math.max(6, Math.floor(max));
    ctx.font = weight + ' ' + size + 'px ' + family;
    var w = ctx.measureText(text).width;
    if (w > width && w > 0) {
      size = Math.max(6, Math.floor(size * width / w));
      ctx.font = weight + ' ' + size + 'px ' + family;
    }
    return size;
  }

  // One second of sound, looped: a quiet 1 kHz pip (-20 dBFS, 120 ms with
  // soft edges) and silence, as 16-bit mono WAV at 8 kHz.
  function toneUrl() {
    var rate = 8000, samples = rate, pip = Math.round(rate * 0.12), edge = 80;
    var bytes = new Uint8Array(44 + samples * 2);
    var view = new DataView(bytes.buffer);
    function text(at, s) {
      for (var i = 0; i < s.length; i++) bytes[at + i] = s.charCodeAt(i);
    }
    text(0, 'RIFF');
    view.setUint32(4, 36 + samples * 2, true);
    text(8, 'WAVE');
    text(12, 'fmt ');
    view.setUint32(16, 16, true);
    view.setUint16(20, 1, true); // PCM
    view.setUint16(22, 1, true); // mono
    view.setUint32(24, rate, true);
    view.setUint32(28, rate * 2, true);
    view.setUint16(32, 2, true);
    view.setUint16(34, 16, true);
    text(36, 'data');
    view.setUint32(40, samples * 2, true);
    for (var i = 0; i < pip; i++) {
      var fade = Math.min(1, i / edge, (pip - i) / edge);
      var v = Math.sin(2 * Math.PI * 1000 * i / rate) * 0.1 * fade;
      view.setInt16(44 + i * 2, Math.round(v * 32767), true);
    }
    var binary = '';
    for (var j = 0; j < bytes.length; j += 4096)
      binary += String.fromCharCode.apply(null, bytes.subarray(j, j + 4096));
    return 'data:audio/wav;base64,' + btoa(binary);
  }

  // The card's sound, through a media element of the page as a channel's
  // sound would be, so that a player's volume and mute reach it. A browser
  // that wants a gesture before sound plays gets it at the first click or key.
  function startTone() {
    if (document.getElementById('tone')) return;
    var tone = document.createElement('audio');
    tone.id = 'tone';
    tone.loop = true;
    tone.preload = 'auto';
    tone.src = toneUrl();
    (document.body || document.documentElement).appendChild(tone);
    function play() {
      var started = tone.play();
      if (started && started.catch) started.catch(function () {});
    }
    function onGesture() {
      if (!tone.paused) return;
      play();
    }
    window.addEventListener('pointerdown', onGesture, true);
    window.addEventListener('keydown', onGesture, true);
    play();
  }

  // Two digits for 0..99, so that the clock allocates one string a frame.
  var TWO = [];
  for (var d = 0; d < 100; d++) TWO.push(pad(d, 2));

  function start(canvas, opts) {
    opts = opts || {};
    startTone();
    var name = String(opts.name || 'Test card');
    var service = String(opts.service || '');
    var subtitle = String(opts.subtitle || '');
    var line2 = service + (subtitle ? ' \u2014 ' + subtitle : '');
    var hue = hueOf(name);
    var ramp = [];
    for (var s = 0; s < 8; s++) {
      var v = Math.round(s * 255 / 7);
      ramp.push('rgb(' + v + ',' + v + ',' + v + ')');
    }
    var hueFill = 'hsl(' + hue + ',70%,35%)';
    var hueHand = 'hsl(' + hue + ',90%,60%)';
    var hueFrame = 'hsl(' + hue + ',80%,55%)';
    var ctx = canvas.getContext('2d');
    var frame = 0;
    var started = Date.now();
    // What depends on the canvas's size only, worked out when the size
    // changes: a card that plays all evening draws each frame without
    // making garbage for the page's collector (a card that does keeps its
    // renderer's memory climbing between collections).
    var layout = null;

    function fit() {
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        layout = null;
      }
      if (!layout) layout = measure(w, h);
    }

    function measure(W, H) {
      var L = { W: W, H: H };
      L.barsH = Math.round(H * 0.62);
      L.revH = Math.round(H * 0.08);
      L.rampTop = L.barsH + L.revH;
      L.cx = W / 2;
      L.cy = H / 2;
      L.r = Math.min(W, H) * 0.4;
      L.boxW = Math.min(W * 0.86, Math.max(W * 0.5, L.r * 2.2));
      L.boxH = Math.min(H * 0.5, Math.max(H * 0.3, L.r * 0.95));
      L.bx = L.cx - L.boxW / 2;
      L.by = L.cy - L.boxH / 2;
      var inner = L.boxW * 0.9;
      L.nameFont = 'bold ' + fitFont(ctx, name, 'bold', 'sans-serif', L.boxH * 0.24, inner) +
                   'px sans-serif';
      L.line2Font = 'normal ' +
                    fitFont(ctx, line2, 'normal', 'sans-serif', L.boxH * 0.11, inner) +
                    'px sans-serif';
      // Every digit of a monospace face is as wide as the others.
      L.clockFont = 'bold ' +
                    fitFont(ctx, '00:00:00.00', 'bold', 'monospace', L.boxH * 0.26, inner) +
                    'px monospace';
      L.small = Math.max(10, Math.round(Math.min(W, H) * 0.045));
      L.smallFont = 'bold ' + L.small + 'px sans-serif';
      L.frameFont = L.small * 0.7 + 'px monospace';
      return L;
    }

    function draw() {
      fit();
      var L = layout, W = L.W, H = L.H;
      var now = new Date();
      var t = (Date.now() - started) / 1000;
      frame++;

      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, W, H);

      // Bars, reverse bars and the grey ramp.
      var barsH = L.barsH, revH = L.revH;
      for (var i = 0; i < 7; i++) {
        var x0 = Math.round(i * W / 7), x1 = Math.round((i + 1) * W / 7);
        ctx.fillStyle = BARS[i];
        ctx.fillRect(x0, 0, x1 - x0, barsH);
        ctx.fillStyle = REVERSE[i];
        ctx.fillRect(x0, barsH, x1 - x0, revH);
      }
      var rampTop = L.rampTop;
      for (var s = 0; s < 8; s++) {
        ctx.fillStyle = ramp[s];
        ctx.fillRect(Math.round(s * W / 16), rampTop, Math.ceil(W / 16), H - rampTop);
      }
      ctx.fillStyle = hueFill;
      ctx.fillRect(W / 2, rampTop, W / 2, H - rampTop);
      // A bar that runs along the bottom: motion you can see at a glance.
      var runner = (t * 0.25) % 1;
      ctx.fillStyle = '#fff';
      ctx.fillRect(Math.round(runner * W), H - Math.max(3, H * 0.02), Math.max(4, W * 0.03), Math.max(3, H * 0.02));

      // Circle, cross-hair and the sweeping second hand.
      var cx = L.cx, cy = L.cy, r = L.r;
      ctx.lineWidth = Math.max(1, r * 0.015);
      ctx.strokeStyle = 'rgba(255,255,255,0.85)';
      ctx.beginPath();
      ctx.arc(cx, cy, r, 0, Math.PI * 2);
      ctx.stroke();
      ctx.beginPath();
      ctx.moveTo(cx - r, cy);
      ctx.lineTo(cx + r, cy);
      ctx.moveTo(cx, cy - r);
      ctx.lineTo(cx, cy + r);
      ctx.stroke();
      var secs = now.getSeconds() + now.getMilliseconds() / 1000;
      var angle = secs / 60 * Math.PI * 2 - Math.PI / 2;
      ctx.strokeStyle = hueHand;
      ctx.lineWidth = Math.max(2, r * 0.03);
      ctx.beginPath();
      ctx.moveTo(cx, cy);
      ctx.lineTo(cx + Math.cos(angle) * r, cy + Math.sin(angle) * r);
      ctx.stroke();

      // Caption box: channel, service, clock.
      var boxW = L.boxW, boxH = L.boxH, bx = L.bx, by = L.by;
      ctx.fillStyle = 'rgba(0,0,0,0.82)';
      ctx.fillRect(bx, by, boxW, boxH);
      ctx.strokeStyle = hueFrame;
      ctx.lineWidth = Math.max(1, boxH * 0.02);
      ctx.strokeRect(bx, by, boxW, boxH);

      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillStyle = '#fff';
      ctx.font = L.nameFont;
      ctx.fillText(name, cx, by + boxH * 0.22);
      ctx.fillStyle = '#ddd';
      ctx.font = L.line2Font;
      ctx.fillText(line2, cx, by + boxH * 0.45);
      var clock = TWO[now.getHours()] + ':' + TWO[now.getMinutes()] + ':' +
                  TWO[now.getSeconds()] + '.' + TWO[Math.floor(now.getMilliseconds() / 10)];
      ctx.fillStyle = '#ffeb3b';
      ctx.font = L.clockFont;
      ctx.fillText(clock, cx, by + boxH * 0.74);

      // "LIVE" blinks once a second; the frame counter proves the card runs.
      var small = L.small;
      ctx.font = L.smallFont;
      ctx.textAlign = 'left';
      ctx.textBaseline = 'top';
      if (now.getMilliseconds() < 600) {
        ctx.fillStyle = '#e53935';
        ctx.beginPath();
        ctx.arc(small * 0.9, small * 1.1, small * 0.35, 0, Math.PI * 2);
        ctx.fill();
      }
      ctx.fillStyle = '#fff';
      ctx.fillText('LIVE', small * 1.5, small * 0.55);
      ctx.textAlign = 'right';
      ctx.textBaseline = 'bottom';
      ctx.font = L.frameFont;
      ctx.fillText('frame ' + frame, W - small * 0.5, H - small * 0.6);

      canvas.setAttribute('data-frames', String(frame));
    }

    function loop() {
      draw();
      window.requestAnimationFrame(loop);
    }
    draw();
    window.requestAnimationFrame(loop);
    return { redraw: draw };
  }

  window.VexoTestCard = { start: start };
})();
