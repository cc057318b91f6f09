// The keys' help (after js/layout.js in paletki.js): on a browser's first visit, a short
// help beside the picture, never over it (it takes its room from the picture's area, as the
// touch controls do): what the title screen, the menus, a match and the victory screen
// wait for. It goes once a key (or a gamepad's button) has reached the game, and the
// picture takes its room; the browser remembers not to show it again.
'use strict';

const help = {
  element: document.getElementById('help'),
};

const HelpSeenSetting = 'paletki-help-seen';

// A key, a touch control or a gamepad's button reached the game (js/page.js, js/gamepads.js).
function keyTaken() {
  if (help.element.hidden) return;
  help.element.hidden = true;
  document.body.classList.remove('help');
  storeSetting(HelpSeenSetting, 'yes');
  layOut();
}

if (storedSetting(HelpSeenSetting) !== 'yes') {
  help.element.hidden = false;
  document.body.classList.add('help');
  layOut();
}
