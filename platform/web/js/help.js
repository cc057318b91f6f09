// The keys' help (after js/layout.js in paletki.js): on a browser's first visit, a short
// help beside the picture, never over it (it takes its room from the picture's area, as the
// touch controls do): what the title screen, the menus, a match and the victory screen
// wait for, of the keys or, on a touch screen, of the touch controls. It goes once a key
// (or a gamepad's button) has reached the game, and the picture takes its room; the
// browser remembers not to show it again. A touch screen held sideways keeps its height
// for the picture: there, and upright where its whole text does not fit (js/layout.js),
// the help is folded behind a control ("Jak grać") and unfolded over the picture's area
// only when asked for.
'use strict';

const help = {
  element: document.getElementById('help'),
};

const HelpSeenSetting = 'paletki-help-seen';

// A key, a touch control or a gamepad's button reached the game (js/page.js, js/gamepads.js).
function keyTaken() {
  if (help.element.hidden) return;
  help.element.hidden = true;
  document.body.classList.remove('help', 'help-unfolded');
  storeSetting(HelpSeenSetting, 'yes');
  layOut();
}

function unfoldHelp(unfolded) {
  document.body.classList.toggle('help-unfolded', unfolded);
}

for (const choice of [{id: 'help-unfold', unfolded: true}, {id: 'help-fold', unfolded: false}]) {
  const control = document.getElementById(choice.id);
  control.addEventListener('click', () => unfoldHelp(choice.unfolded));
  // No focus: every key is the game's.
  control.addEventListener('mousedown', (event) => event.preventDefault());
}

if (storedSetting(HelpSeenSetting) !== 'yes') {
  help.element.hidden = false;
  document.body.classList.add('help');
  layOut();
}
