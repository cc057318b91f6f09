// Is a direct path between the two browsers worth it? Two headless Chromium pages, each
// with a WebSocket to the relay (a room of their own: the creator's Ping, the guest's Pong,
// as the game measures its round trip) and an RTCDataChannel to each other (reliable and
// ordered, as the game's messages must be; host candidates only, no STUN or TURN, the
// offer and answer handed over by this script). The round trips of both, one every 20 ms
// by turns, with the relay alone and under ROOMS rooms of simulated players (250 by
// default: at 1,000 the relay cannot keep up, and does not even serve the page in time;
// bench/online/relay-load.js measures it there), and the input delay D the game would choose
// from each (load.js). Prints one JSON line for each load; a
// run that is no measurement (a channel that did not open, round trips missing) is named
// and ends it with 1.
//   bench/online/run.sh (which sets NODE_PATH)
'use strict';

const {launchBrowser} = require('../../tests/web/harness.js');
const protocol = require('../../online/server/protocol');
const load = require('./load');

const roomCounts = [0, ...(process.argv[2] || '250').split(',').map(Number)];
const RoundTrips = 300;
const EveryMs = 20;

class Broken extends Error {}

function summary(samples) {
  return {...load.percentiles(samples), delayMs: load.delaysChosen(samples)};
}

// In a page: the relay's socket, the peer connection, and the echo of both.
function pageSide() {
  window.bench = {
    async relay(url, hello) {
      const socket = new WebSocket(url);
      socket.binaryType = 'arraybuffer';
      await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
      const welcomed = new Promise((resolve) => { socket.onmessage = resolve; });
      socket.send(new Uint8Array(hello));
      await welcomed;
      this.socket = socket;
    },
    peer(offering) {
      this.connection = new RTCPeerConnection({iceServers: []});
      if (offering) this.channel = this.connection.createDataChannel('keys', {ordered: true});
      this.opened = new Promise((resolve) => {
        const ready = (channel) => {
          this.channel = channel;
          channel.binaryType = 'arraybuffer';
          channel.onopen = resolve;
        };
        if (offering) ready(this.channel);
        else this.connection.ondatachannel = (event) => ready(event.channel);
      });
    },
    async description(remote) {
      if (remote) await this.connection.setRemoteDescription(remote);
      const own = remote && remote.type === 'offer' ? await this.connection.createAnswer() : remote ? null : await this.connection.createOffer();
      if (!own) return null;
      await this.connection.setLocalDescription(own);
      // Every candidate in the description: no trickling needed.
      while (this.connection.iceGatheringState !== 'complete') await new Promise((resolve) => setTimeout(resolve, 20));
      return this.connection.localDescription.toJSON();
    },
    // The guest: every Ping through the relay answered by a Pong, every 8 bytes on the
    // channel sent back.
    echo() {
      this.socket.onmessage = (event) => {
        const bytes = new Uint8Array(event.data);
        if (bytes[1] !== 6) return;
        bytes[1] = 7;
        bytes[2] = 1;
        this.socket.send(bytes);
      };
      this.channel.onmessage = (event) => this.channel.send(event.data);
    },
    // The creator: `count` round trips of each, one every `every` ms by turns.
    async roundTrips(count, every) {
      const relay = [];
      const direct = [];
      let pending = null;
      this.socket.onmessage = (event) => {
        const bytes = new Uint8Array(event.data);
        if (bytes[1] === 7 && pending) pending(performance.now());
      };
      this.channel.onmessage = () => { if (pending) pending(performance.now()); };
      const one = (send) => new Promise((resolve) => {
        const at = performance.now();
        const timer = setTimeout(() => { pending = null; resolve(null); }, 2000);
        pending = (now) => { clearTimeout(timer); pending = null; resolve(now - at); };
        send();
      });
      for (let id = 1; id <= count; ++id) {
        const ping = new Uint8Array([1, 6, 0, id & 255, id >> 8, 0, 0]);
        relay.push(await one(() => this.socket.send(ping)));
        await new Promise((resolve) => setTimeout(resolve, every / 2));
        direct.push(await one(() => this.channel.send(new Uint8Array(8))));
        await new Promise((resolve) => setTimeout(resolve, every / 2));
      }
      return {relay, direct};
    },
  };
}

async function measure(roomCount) {
  const core = await load.idlestCore();
  const relay = await load.startRelay(core);
  const players = roomCount > 0 ? await load.startLoad(relay.url, roomCount, core) : null;
  // Host candidates as addresses, not mDNS names (which a headless browser cannot resolve).
  const browsers = await Promise.all([0, 1].map(() => launchBrowser(['--disable-features=WebRtcHideLocalIpsWithMdns'])));
  try {
    const [creator, guest] = await Promise.all(browsers.map(async (browser) => {
      const page = await browser.newPage();
      // A page of the relay's own address (its answer to an unknown path): a page elsewhere
      // may not reach 127.0.0.1.
      await page.goto(relay.url.replace('ws:', 'http:').replace(/online$/, 'blank'));
      await page.evaluate(pageSide);
      return page;
    }));
    const code = protocol.randomCode();
    await creator.evaluate((url, hello) => bench.relay(url, hello), relay.url, [...protocol.client.create(code)]);
    await guest.evaluate((url, hello) => bench.relay(url, hello), relay.url, [...protocol.client.join(code)]);
    await creator.evaluate(() => bench.peer(true));
    await guest.evaluate(() => bench.peer(false));
    const offer = await creator.evaluate(() => bench.description(null));
    const answer = await guest.evaluate((remote) => bench.description(remote), offer);
    await creator.evaluate((remote) => bench.description(remote), answer);
    const opened = (page) => page.evaluate(() => Promise.race([bench.opened.then(() => true),
                                                              new Promise((resolve) => setTimeout(() => resolve(false), 10_000))]));
    if (!(await opened(creator)) || !(await opened(guest))) throw new Broken('direct path: the data channel did not open');
    const candidate = /a=candidate:\S+ \d+ (\S+) \d+ (\S+) \d+ typ (\S+)/.exec(answer.sdp);
    await guest.evaluate(() => bench.echo());
    const before = players ? await players.counts() : [];
    const startedAt = performance.now();
    const {relay: viaRelay, direct} = await creator.evaluate((count, every) => bench.roundTrips(count, every), RoundTrips, EveryMs);
    const traffic = players ? load.loadBetween(before, await players.counts(), (performance.now() - startedAt) / 1000) : null;
    const lost = {relay: viaRelay.filter((t) => t === null).length, direct: direct.filter((t) => t === null).length};
    if (lost.direct > 0 || (roomCount === 0 && lost.relay > 0)) {
      throw new Broken(`direct path: round trips lost at ${roomCount} rooms: ${JSON.stringify(lost)}`);
    }
    return {figure: 'direct', rooms: roomCount, core, candidate: candidate ? `${candidate[1]} ${candidate[3]} ${candidate[2]}` : null,
            relayRoundTripMs: summary(viaRelay.filter((t) => t !== null)), relayRoundTripsLost: lost.relay,
            directRoundTripMs: summary(direct),
            load: traffic && {messagesSentPerSecond: Math.round(traffic.sentPerSecond), roomsEnded: traffic.roomsEnded,
                              deliveredShare: Number((traffic.receivedPerSecond / traffic.sentPerSecond).toFixed(3))}};
  } finally {
    await Promise.all(browsers.map((browser) => browser.close()));
    if (players) players.close();
    await relay.close();
  }
}

(async () => {
  for (const roomCount of roomCounts) console.log(JSON.stringify(await measure(roomCount)));
})().catch((error) => {
  console.error(`broken run: ${error instanceof Broken ? '' : 'direct path: '}${error.message}`);
  process.exit(1);
});
