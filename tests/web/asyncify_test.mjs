// The page's program leaves the functions of web/asyncify_remove.txt as they are: they cannot
// unwind the stack around a wait. This fails, naming the function and a chain of calls from it
// to a wait, when one of them can wait after all: reaches one of the waits the page's script
// answers later (PageWaitForKey, PageWaitFor, PageKeepOpen), through direct calls, calls through
// the function table (any function there of the same type counts, as the program may call any)
// and the exceptions' trampolines (invoke_*, which call the table too). The calls are read from
// the built program (wasm-dis) and its symbol map (function numbers to names).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import * as h from './harness.mjs';

const WAITS = ['PageWaitForKey', 'PageWaitFor', 'PageKeepOpen'];

// Calls through the table that reach the C and C++ libraries' own functions alone: the terminate
// and new handlers (the program sets neither), a C stream's read, write and seek (the program's
// streams are the library's own), printf's formatting of a long double, an error category's
// message (the library's categories), the run-time type
// information's search (__dynamic_cast, a catch) and the release of a shared_ptr's object (the
// solver's tables, which own nothing but numbers). Any other call through the table may reach
// any function of its type there.
const LIBRARY_ONLY = [/^std::terminate/, /^operator\\20new/, /^std::__2::__libcpp_allocate/,
  /^__fwritex$/, /^fflush$/, /^__shgetc$/, /^__toread$/, /^__towrite$/, /^__stdio_/, /^fclose$/,
  /^__fseek/, /^__vfprintf_internal$/, /^printf_core$/, /^pop_arg$/, /^std::__2::system_error::/,
  /^std::__2::error_category::/, /^__dynamic_cast$/, /^__cxa_can_catch$/,
  /^__cxxabiv1::/, /^std::__2::shared_ptr<solver::/, /^std::__2::__shared_weak_count::/];
// Calls through the table whose target the program itself names: the hint key's one call is of
// the hint the program hands the runtime at its start (game/hint.*), which counts instead, with
// whatever it calls. A new function pointer of the program's belongs here, or it counts as any
// function of its type.
const PROGRAM_POINTERS = [[/^screen::HintKey\\28/, /^NextMoveHint\\28/]];
// Functions the optimiser merged from the libraries' own take what differed as a table index
// among their arguments, which is one of those.
const MERGED = /^byn\$mgfn-shared\$std::/;

// A pattern of the list as the build reads it: the whole name, * for any characters.
function matcher(pattern) {
  const escaped = pattern.replace(/[.+?^${}()|[\]\\]/g, '\\$&').replaceAll('*', '.*');
  return new RegExp(`^${escaped}$`);
}

// The types a call_indirect names, and each function's own, as "params=>results".
function signature(text) {
  const params = [...text.matchAll(/\(param (?:\$\S+ )?([^)]*)\)/g)].flatMap((m) => m[1].trim().split(/\s+/));
  const results = [...text.matchAll(/\(result ([^)]*)\)/g)].flatMap((m) => m[1].trim().split(/\s+/));
  return `${params.join(',')}=>${results.join(',')}`;
}

// What invoke_X calls in the table: X's first letter the result, the others the parameters
// (after the table index).
function invokeSignature(name) {
  const types = {v: null, i: 'i32', j: 'i64', f: 'f32', d: 'f64'};
  const letters = name.replace(/^.*invoke_/, '');
  const result = types[letters[0]];
  const params = [...letters.slice(1)].map((c) => types[c]);
  return `${params.join(',')}=>${result ?? ''}`;
}

h.run(async () => {
  const webBuild = path.dirname(h.WEB_DIR);
  const names = new Map();  // absolute function number -> name
  for (const line of fs.readFileSync(path.join(webBuild, 'karometteran.symbols'), 'utf8').split('\n')) {
    const at = line.indexOf(':');
    if (at > 0) names.set(Number(line.slice(0, at)), line.slice(at + 1));
  }
  const patterns = fs.readFileSync(path.join(webBuild, 'asyncify_remove.txt'), 'utf8')
      .split('\n').filter((p) => p.length > 0);
  h.check(patterns.length > 10, `the list holds ${patterns.length} patterns`);

  const wat = execFileSync('wasm-dis', [path.join(h.WEB_DIR, 'karometteran.wasm')],
      {maxBuffer: 1 << 30, encoding: 'utf8'});
  const types = new Map();  // type name -> signature
  for (const m of wat.matchAll(/^ \(type \$(\S+) \(func(.*)\)\)$/gm)) types.set(m[1], signature(m[2]));
  // Every function: its name, signature, direct calls and the signatures it calls indirectly.
  const functions = new Map();  // wasm-dis name -> {name, sig, calls, indirect}
  let imports = 0;
  for (const m of wat.matchAll(/^ \(import "[^"]*" "[^"]*" \(func \$([^\s)]+)(.*)\)\)$/gm)) {
    functions.set(m[1], {name: names.get(imports++), sig: signature(m[2]), calls: [], indirect: []});
  }
  const elem = /^ \(elem \(i32\.const (\d+)\) (.*)\)$/m.exec(wat);
  const table = new Map();  // table index -> function
  elem[2].split(' ').forEach((entry, i) => table.set(Number(elem[1]) + i, entry.slice(1)));
  const bodies = wat.split(/\n(?= \(func \$)/).slice(1);
  let defined = 0;
  for (const body of bodies) {
    const head = /^ \(func \$([^\s)]+)(.*)$/m.exec(body);
    const calls = [];
    const indirect = [...body.matchAll(/\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)/g)].map((m) => types.get(m[1]));
    // A trampoline's first argument is the table's index of what it calls: where it is a
    // constant, that function alone; otherwise any of the table of its type.
    for (const m of body.matchAll(/\(call \$([^\s)]+)(\s+\(i32\.const (\d+)\))?/g)) {
      const callee = functions.get(m[1]);
      const invoke = callee && /invoke_/.test(callee.name ?? '');
      if (!invoke) {
        calls.push(m[1]);
      } else if (m[3] !== undefined && table.has(Number(m[3]))) {
        calls.push(table.get(Number(m[3])));
      } else {
        indirect.push(invokeSignature(callee.name));
      }
    }
    functions.set(head[1], {name: names.get(imports + defined++), sig: signature(head[2].split('\n')[0]), calls, indirect});
  }
  const tableBySig = new Map();
  for (const entry of table.values()) {
    const f = functions.get(entry);
    if (f) tableBySig.set(f.sig, [...(tableBySig.get(f.sig) ?? []), entry]);
  }

  // Which functions can wait: the waits, then whatever calls one, to a fixed point. `via` keeps
  // the call that made each one wait, for the chain a failure shows.
  const via = new Map();
  for (const [id, f] of functions) {
    if (WAITS.includes(f.name)) via.set(id, null);
  }
  h.check(via.size === WAITS.length, `the program imports the waits ${WAITS.join(', ')}`);
  for (let changed = true; changed;) {
    changed = false;
    for (const [id, f] of functions) {
      if (via.has(id)) continue;
      const named = PROGRAM_POINTERS.find(([caller]) => caller.test(f.name ?? ''));
      const indirect = named || [...LIBRARY_ONLY, MERGED].some((r) => r.test(f.name ?? '')) ? [] : f.indirect;
      const targets = named ? [...functions].filter(([, g]) => named[1].test(g.name ?? '')).map(([t]) => t) : [];
      const callees = [...f.calls, ...targets, ...indirect.flatMap((sig) => tableBySig.get(sig) ?? [])];
      const waiting = callees.find((c) => via.has(c));
      if (waiting !== undefined) {
        via.set(id, waiting);
        changed = true;
      }
    }
  }
  const chain = (id) => {
    const steps = [];
    for (let at = id; at !== null && steps.length < 12; at = via.get(at)) steps.push(functions.get(at).name ?? at);
    return steps.join('\n    -> ');
  };

  const matchers = patterns.map((p) => [p, matcher(p)]);
  let listed = 0;
  const waiting = [];
  for (const [id, f] of functions) {
    const hit = f.name && matchers.find(([, m]) => m.test(f.name));
    if (!hit) continue;
    listed++;
    if (via.has(id)) waiting.push(`${f.name} (listed as ${hit[0]}) can wait:\n    ${chain(id)}`);
  }
  h.check(listed > 50, `the list names ${listed} of the program's functions`);
  h.check(waiting.length === 0, waiting.length === 0 ? 'none of them can wait' : waiting.join('\n'));
  for (const [caller, target] of PROGRAM_POINTERS) {
    const found = [...functions.values()].filter((f) => caller.test(f.name ?? '') || target.test(f.name ?? ''));
    h.check(found.some((f) => target.test(f.name ?? '')),
        `the program's pointer of ${caller} reaches ${target}, a function of the program`);
  }
  const main = [...functions].find(([, f]) => f.name === 'main');
  h.check(main && via.has(main[0]), 'main can wait, as the analysis must find');
});
