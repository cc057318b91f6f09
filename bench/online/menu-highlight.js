// When the main menu's highlight first stands in a slot on a player's page (the online
// benchmarks' key to screen in the menu, bench/online/page-figures.js and waits.js).
'use strict';

// The highlight (white) in a slot of the main menu, at a pixel of the button's inside that
// no label covers. Run in the page.
function highlightIn(slotTop) {
  const [r, g, b] = document.getElementById('screen').getContext('2d').getImageData(265, slotTop + 5, 1, 1).data;
  return r === 255 && g === 255 && b === 255;
}

// When the highlight first stands in the slot at `slotTop` on this page: Date.now() then,
// looked at every animation frame.
function highlightAt(player, slotTop) {
  return player.page.evaluate((top, test) => new Promise((resolve) => {
    const inSlot = new Function(`return (${test})(${top});`);
    const look = () => (inSlot() ? resolve(Date.now()) : requestAnimationFrame(look));
    look();
  }), slotTop, highlightIn.toString());
}

module.exports = {highlightIn, highlightAt};
