// A room's code as all of online play's JavaScript draws it: 16 letters of RoomLetters
// from 80 random bits, 5 bits a letter, lowest bits first (as RoomCode::FromRandomBits in
// online/Protocol.cpp). The relay's protocol.js requires it; the page has it before
// online/web/js/online-start.js (online/CMakeLists.txt).
'use strict';
// Emscripten's minifier reads this file: no syntax newer than ES2019 (no ?. or ??).

const RoomLetters = 'abcdefghijkmnpqrstuvwxyz23456789';

// bits: 10 random bytes.
function roomCodeFromBits(bits) {
  let code = '';
  for (let i = 0; i < 16; ++i) {
    const at = i * 5;
    const pair = bits[at >> 3] | ((at >> 3) + 1 < bits.length ? bits[(at >> 3) + 1] << 8 : 0);
    code += RoomLetters[(pair >> (at & 7)) & 31];
  }
  return code;
}

if (typeof module !== 'undefined' && module.exports) module.exports = {RoomLetters, roomCodeFromBits};
