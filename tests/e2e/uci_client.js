// End-to-end: Ravenmoor driven by a UCI client library nobody on the project wrote, node-uci
// 1.3.4 (the npm registry's "Universal Chess Interface protocol implementation for node.js"),
// as a script or a web GUI drives an engine with it. tests/e2e/uci_client.sh installs it.
//
// Checked: the identification and every option as the library reads them; options set through
// the library take effect (the defaults the engine then lists); a book move, searches under a
// depth, a move time and an infinite search, a mated position and a refused move, each
// answered as the library expects; and every line the engine writes after "uciok" is a UCI
// line (a book move too), with no "info depth" line sent twice.
//
//     node tests/e2e/uci_client.js ENGINE        (NODE_PATH: the folder that holds node-uci)
//
// Exit code 0 when every check holds, 1 otherwise.

"use strict";

const fs = require("fs");
const { Engine } = require("node-uci");

const CLIENT = "node-uci " + require("node-uci/package.json").version;
const STEP_TIMEOUT_MS = 20000;
const MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/;
// What an engine may write to a UCI GUI, and an empty line (before "id name", where the
// identification begins).
const UCI_LINE = /^(id|uciok|readyok|bestmove|copyprotection|registration|info|option)( |$)/;

let failures = 0;
function check(ok, what) {
    if (!ok) {
        failures++;
        console.log("FAILED: " + what);
    }
}

// A step of the library, failed after STEP_TIMEOUT_MS instead of waiting for ever.
function step(what, promise) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(what + ": no answer in time")), STEP_TIMEOUT_MS);
    });
    return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every line the engine writes from the moment the library has it initialised.
function recordLines(engine) {
    const lines = [];
    let partial = "";
    engine.proc.stdout.on("data", (chunk) => {
        partial += chunk;
        let end;
        while ((end = partial.indexOf("\n")) >= 0) {
            lines.push(partial.substring(0, end));
            partial = partial.substring(end + 1);
        }
    });
    return lines;
}

// The lines a search wrote: from `from` up to its "bestmove" line.
function searchLines(lines, from) {
    const out = [];
    for (let i = from; i < lines.length; i++) {
        out.push(lines[i]);
        if (lines[i].startsWith("bestmove")) break;
    }
    return out;
}

// An "info depth" line that says the same (depth, score, variation) as an earlier one.
function repeatedDepthLine(lines) {
    const seen = new Set();
    for (const line of lines) {
        if (!line.startsWith("info depth ")) continue;
        const depth = line.match(/ depth (\d+)/);
        const score = line.match(/ score (cp|mate) (-?\d+)( upperbound| lowerbound)?/);
        const pv = line.match(/ pv (.*)$/);
        const what = [depth && depth[1], score && score[0], pv && pv[1]].join("|");
        if (seen.has(what)) return line;
        seen.add(what);
    }
    return null;
}

function checkSearch(what, result, lines) {
    check(result.bestmove && (MOVE.test(result.bestmove) || result.bestmove === "0000"),
          what + ": bestmove " + result.bestmove);
    if (result.ponder !== undefined) check(MOVE.test(result.ponder), what + ": ponder " + result.ponder);
    for (const line of lines)
        check(line.startsWith("info ") || line.startsWith("bestmove "),
              what + ": not a UCI line before bestmove: " + JSON.stringify(line));
    const repeated = repeatedDepthLine(lines);
    check(repeated === null, what + ": depth line sent twice: " + repeated);
}

// The options the engine lists when asked again ("uci"), as name -> default text.
async function listedDefaults(engine) {
    engine.write("uci");
    const lines = await step("uci again", engine.getBufferUntil((line) => line === "uciok"));
    const defaults = {};
    for (const line of lines) {
        const m = line.match(/^option name (\S+) type \S+(?: default (.*?))?(?: min .*)?$/);
        if (m) defaults[m[1]] = m[2];
    }
    return defaults;
}

async function main(path) {
    const engine = new Engine(path);
    await step("init", engine.init());
    const lines = recordLines(engine);

    // The identification and the options, as the library parsed them.
    check(engine.id.name === "Ravenmoor 1.0u", "id name: " + engine.id.name);
    const option = (name) => engine.options.get(name) || {};
    check(option("Hash").type === "spin" && option("Hash").min === 1 &&
          option("Hash").max === 1048576 && option("Hash").default === 8,
          "Hash: " + JSON.stringify(option("Hash")));
    for (const name of ["GaviotaTbCache", "NalimovCache"])
        check(option(name).type === "spin" && option(name).max === 64,
              name + ": " + JSON.stringify(option(name)));
    for (const name of ["GaviotaTbPath", "NalimovPath"])
        check(option(name).type === "string", name + ": " + JSON.stringify(option(name)));
    check(option("OwnBook").type === "check" && option("OwnBook").default === true,
          "OwnBook: " + JSON.stringify(option("OwnBook")));
    check(option("Ponder").type === "check", "Ponder: " + JSON.stringify(option("Ponder")));
    check(option("Clear_Hash").type === "button", "Clear_Hash listed");
    check(option("UCI_LimitStrength").type === "check" &&
          option("UCI_LimitStrength").default === false,
          "UCI_LimitStrength: " + JSON.stringify(option("UCI_LimitStrength")));
    check(option("UCI_Elo").type === "spin" && option("UCI_Elo").min < option("UCI_Elo").default &&
          option("UCI_Elo").default < option("UCI_Elo").max,
          "UCI_Elo: " + JSON.stringify(option("UCI_Elo")));
    const lowestElo = String(option("UCI_Elo").min);

    // Options set through the library take effect: the engine lists them as its defaults.
    const tables = fs.existsSync("/usr/share/gaviotatb") ? "/usr/share/gaviotatb" : "/no/tables";
    let started = Date.now();
    await step("setoption Hash", engine.setoption("Hash", 1024));
    const hashMs = Date.now() - started;
    await step("setoption GaviotaTbPath", engine.setoption("GaviotaTbPath", tables));
    await step("setoption GaviotaTbCache", engine.setoption("GaviotaTbCache", 4));
    await step("setoption Clear_Hash", engine.setoption("Clear_Hash"));
    const defaults = await listedDefaults(engine);
    check(defaults.Hash === "1024", "Hash after setoption: " + defaults.Hash);
    check(defaults.GaviotaTbPath === tables && defaults.NalimovPath === tables,
          "tablebase folder after setoption: " + defaults.GaviotaTbPath);
    check(defaults.GaviotaTbCache === "4" && defaults.NalimovCache === "4",
          "tablebase cache after setoption: " + defaults.GaviotaTbCache);
    await step("setoption NalimovCache", engine.setoption("NalimovCache", 2));
    check((await listedDefaults(engine)).GaviotaTbCache === "2", "NalimovCache sets the cache");
    // The searches below need no gigabyte (the search would make it resident as it writes).
    await step("setoption Hash", engine.setoption("Hash", 64));

    // A book move: only UCI lines before it, and a reply to ponder on.
    await step("ucinewgame", engine.ucinewgame());
    await step("position", engine.position("startpos", ["e2e4"]));
    let from = lines.length;
    let result = await step("go (book)", engine.go({ wtime: 60000, btime: 60000 }));
    let searched = searchLines(lines, from);
    checkSearch("book move", result, searched);
    check(result.info.some((info) => (info.string || "").startsWith("book move " + result.bestmove)),
          "book move as an info string: " + JSON.stringify(searched));
    check(MOVE.test(result.ponder || ""), "book move with a ponder move: " + result.ponder);

    // Searches: a depth, a move time, an infinite search stopped.
    await step("setoption OwnBook", engine.setoption("OwnBook", false));
    await step("position", engine.position("startpos", ["e2e4", "e7e5", "g1f3"]));
    from = lines.length;
    result = await step("go depth", engine.go({ depth: 9 }));
    searched = searchLines(lines, from);
    checkSearch("go depth 9", result, searched);
    const depths = result.info.filter((info) => info.depth !== undefined).map((info) => info.depth);
    check(depths.length > 0 && Math.max(...depths) === 9, "go depth 9 reached depth " + depths);

    from = lines.length;
    result = await step("go movetime", engine.go({ movetime: 700 }));
    checkSearch("go movetime 700", result, searchLines(lines, from));

    from = lines.length;
    engine.goInfinite();
    await sleep(600);
    result = await step("stop", engine.stop());
    checkSearch("go infinite", result, searchLines(lines, from));
    check(MOVE.test(result.bestmove), "go infinite, stop: " + result.bestmove);

    // The strength limit as a GUI sets it: the lowest rating still answers a clock search with
    // a legal move, at once.
    await step("setoption UCI_LimitStrength", engine.setoption("UCI_LimitStrength", true));
    await step("setoption UCI_Elo", engine.setoption("UCI_Elo", lowestElo));
    const limited = await listedDefaults(engine);
    check(limited.UCI_LimitStrength === "true" && limited.UCI_Elo === lowestElo,
          "strength limit after setoption: " + JSON.stringify(limited));
    await step("position", engine.position("startpos", ["e2e4", "e7e5", "g1f3"]));
    from = lines.length;
    started = Date.now();
    result = await step("go (limited)", engine.go({ wtime: 60000, btime: 60000 }));
    checkSearch("limited strength", result, searchLines(lines, from));
    check(MOVE.test(result.bestmove) && Date.now() - started < 1000,
          "limited strength: " + result.bestmove + " in " + (Date.now() - started) + " ms");
    await step("setoption UCI_LimitStrength", engine.setoption("UCI_LimitStrength", false));

    // Mated: the null move, with the score of the position before it.
    await step("position", engine.position("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"));
    from = lines.length;
    result = await step("go (mated)", engine.go({ depth: 3 }));
    checkSearch("mated", result, searchLines(lines, from));
    check(result.bestmove === "0000", "mated: bestmove " + result.bestmove);
    check(result.info.some((info) => info.score && info.score.unit === "mate" && info.score.value === 0),
          "mated: score mate 0 in " + JSON.stringify(result.info));

    // A move that is not legal in the position.
    from = lines.length;
    await step("position (illegal)", engine.position("startpos", ["e2e5"]));
    check(lines.slice(from).includes("info string illegal move: e2e5"),
          "refused move: " + JSON.stringify(lines.slice(from)));

    // Every line since "uciok" is a UCI line; an empty line only before "id name".
    lines.forEach((line, i) => {
        const beforeId = line === "" && (lines[i + 1] || "").startsWith("id name ");
        check(UCI_LINE.test(line) || beforeId, "not a UCI line: " + JSON.stringify(line));
    });

    started = Date.now();
    await step("quit", engine.quit());
    const quitMs = Date.now() - started;
    console.log(CLIENT + ": " + lines.length + " lines checked; Hash 1024 set and ready in " +
                hashMs + " ms, quit in " + quitMs + " ms");
}

main(process.argv[2])
    .catch((error) => {
        failures++;
        console.log("FAILED: " + error.message);
    })
    .finally(() => {
        console.log(failures === 0 ? CLIENT + ": all checks passed" : failures + " checks failed");
        process.exit(failures === 0 ? 0 : 1);
    });
