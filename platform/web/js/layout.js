// The picture's size and sharpness (after js/view.js in paletki.js). The game's picture is
// the hidden 640 x 480 canvas (#screen); what the page shows is the view (#view, js/view.js):
// by default the largest 4:3 area of device pixels that fits the picture's area (the page,
// or the screen in full screen, less the touch controls' and the help's room), with sharp
// pixels: the view holds the picture scaled up by whole factors, nearest-neighbour, the
// smallest that reach that size, and the browser scales it down linearly, so that a game
// pixel's edge is mixed into one device pixel at most. As a choice remembered by the
// browser, the largest whole multiple that fits instead, every game pixel a square of
// device pixels. The layout rules are the game's own (platform/host/PictureLayout, through
// paletki_fit_picture).
'use strict';

const layout = {
  choice: document.getElementById('whole-factor'),
  help: document.getElementById('help'),
  row: document.getElementById('page-row'),
  choiceTimer: 0,
  wholeFactor: false,
};

const WholeFactorSetting = 'paletki-whole-factor';

function storedSetting(name) {
  try {
    return localStorage.getItem(name);
  } catch (error) {
    return null;  // storage refused (a private mode, a policy): the defaults hold
  }
}

function storeSetting(name, value) {
  try {
    localStorage.setItem(name, value);
  } catch (error) {
    // Not remembered, but in force on this page.
  }
}

layout.wholeFactor = storedSetting(WholeFactorSetting) === 'yes';

// A touch screen's help, whole or folded (the page's CSS folds it by the class): folded held
// sideways, and held upright where its whole text would leave the controls less than their
// least room (180 CSS pixels) and the picture less than the width's 3/4. The class changes
// only when the answer does (the start control follows the body's classes).
function foldHelp() {
  const body = document.body;
  let folded = false;
  if (body.classList.contains('touch') && !layout.help.hidden) {
    folded = !matchMedia('(orientation: portrait)').matches;
    if (!folded) {
      const help = layout.help.style;
      help.display = 'flex';
      help.maxHeight = 'none';
      const whole = layout.help.offsetHeight;
      help.display = '';
      help.maxHeight = '';
      const foot = parseFloat(getComputedStyle(page.stage).getPropertyValue('--foot')) || 0;
      const room = page.stage.clientHeight - foot - 0.75 * page.stage.clientWidth - 2 - layout.row.offsetHeight - 180;
      folded = whole > room;
    }
  }
  if (body.classList.contains('help-folded') !== folded) body.classList.toggle('help-folded', folded);
}

function layOut() {
  foldHelp();
  // The rooms that the page's own controls on a touch screen and, on a tall one, the help's
  // text take as they stand (the page's CSS places them by these).
  page.stage.style.setProperty('--row', layout.row.offsetHeight + 'px');
  page.stage.style.setProperty('--help-height', layout.help.offsetHeight + 'px');
  const ratio = window.devicePixelRatio || 1;
  // The area's own size, not rounded to CSS pixels: the picture stays within it.
  const area = page.area.getBoundingClientRect();
  const areaWidth = Math.floor(area.width * ratio + 0.01);
  const areaHeight = Math.floor(area.height * ratio + 0.01);
  let place = {x: (areaWidth - ScreenWidth) / 2, y: (areaHeight - ScreenHeight) / 2, width: ScreenWidth,
               height: ScreenHeight, factorX: 1, factorY: 1};
  if (page.ready) {
    const rect = _paletki_fit_picture(areaWidth, areaHeight, layout.wholeFactor ? 1 : 0) >> 2;
    place = {x: HEAP32[rect], y: HEAP32[rect + 1], width: HEAP32[rect + 2], height: HEAP32[rect + 3],
             factorX: HEAP32[rect + 4], factorY: HEAP32[rect + 5]};
  }
  // On whole device pixels: the picture's edges are the game's, not the browser's.
  const style = view.element.style;
  style.left = place.x / ratio + 'px';
  style.top = place.y / ratio + 'px';
  style.width = place.width / ratio + 'px';
  style.height = place.height / ratio + 'px';
  // At a whole multiple the view is shown 1:1; the browser's nearest neighbour keeps it so
  // where its box does not fall exactly on device pixels.
  view.element.classList.toggle('whole', place.width === ScreenWidth * place.factorX &&
                                         place.height === ScreenHeight * place.factorY);
  markChoice();
  scaleView(place.factorX, place.factorY);
}

window.addEventListener('resize', layOut);
// A control added to the row, a help's text that wraps anew (its font come late).
if (typeof ResizeObserver === 'function') {
  const watcher = new ResizeObserver(() => layOut());
  watcher.observe(layout.row);
  watcher.observe(layout.help);
}
document.addEventListener('fullscreenchange', layOut);
// A window moved to a screen of another pixel density, or a zoom: no resize event then.
function watchDensity() {
  const density = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  density.addEventListener('change', () => {
    layOut();
    watchDensity();
  }, {once: true});
}
watchDensity();

// The choice: a small button in the stage's corner, shown while a mouse moves over the page
// or after a touch on the picture, and a few seconds after. It takes no keyboard focus:
// every key is the game's.
function markChoice() {
  layout.choice.setAttribute('aria-pressed', layout.wholeFactor ? 'true' : 'false');
}

function revealChoice() {
  layout.choice.hidden = false;
  clearTimeout(layout.choiceTimer);
  layout.choiceTimer = setTimeout(() => {
    layout.choice.hidden = true;
  }, 3000);
}

layout.choice.addEventListener('click', () => {
  layout.wholeFactor = !layout.wholeFactor;
  storeSetting(WholeFactorSetting, layout.wholeFactor ? 'yes' : 'no');
  layOut();
  revealChoice();
});
page.stage.addEventListener('pointermove', (event) => {
  if (event.pointerType === 'mouse') revealChoice();
});
page.area.addEventListener('pointerdown', revealChoice);
