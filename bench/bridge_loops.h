#pragma once
// The page loops of the bridge benchmark. The shell's bench and the engine's
// floor run these very texts, each with its own transport underneath, so a
// difference in the figures is the transport's and not the loop's.
//
// Each is the body of an async page function. The caller puts in front of it
// the definition of the transport it measures:
//   roundTrip()      one call answered with the number 1 (a promise of it);
//   transfer(bytes)  sends a Uint8Array and resolves to the ArrayBuffer of
//                    the same bytes sent back.
// Everything is timed inside the page with performance.now() over a whole
// loop, after a warm-up, so the engine's timer granularity does not matter.
#include <string>
#include <string_view>

namespace nuvri::bench {

// Returns {sequentialUs, concurrentUs}: microseconds per call, awaiting each
// call in turn, and for a burst of calls all in flight at once.
inline constexpr std::string_view kRoundTripLoops = R"js(
  const rounds = 3000;
  const warmUp = 300;
  const burst = (count) => {
    const calls = new Array(count);
    for (let i = 0; i < count; i++) calls[i] = roundTrip();
    return Promise.all(calls);
  };
  const allOnes = (replies) => replies.every((reply) => reply === 1);

  for (let i = 0; i < warmUp; i++) {
    if ((await roundTrip()) !== 1) throw new Error("a warm-up call was not answered with 1");
  }
  let wrong = 0;
  let start = performance.now();
  for (let i = 0; i < rounds; i++) {
    if ((await roundTrip()) !== 1) wrong++;
  }
  const sequentialUs = ((performance.now() - start) * 1000) / rounds;
  if (wrong !== 0) throw new Error(wrong + " sequential calls were not answered with 1");

  if (!allOnes(await burst(warmUp))) throw new Error("a warm-up burst call was not answered with 1");
  start = performance.now();
  const replies = await burst(rounds);
  const concurrentUs = ((performance.now() - start) * 1000) / rounds;
  if (replies.length !== rounds || !allOnes(replies)) throw new Error("a burst call was not answered with 1");
  return { sequentialUs, concurrentUs };
)js";

// Run once by each side before any of its measured loops, with roundTrip
// defined as a fetch of its own call scheme carrying the protocol's headers:
// the page's first few thousand calls after a load pay for warming the
// engine (script tiers, the request path's caches), and whichever loop came
// first would carry that alone. Nothing here is measured; the shell and the
// floor run the same text, so the warm-up is equal for both.
inline constexpr std::string_view kWarmUpLoop = R"js(
  const rounds = 3000;
  for (let i = 0; i < rounds; i++) await roundTrip();
  const calls = new Array(rounds);
  for (let i = 0; i < rounds; i++) calls[i] = roundTrip();
  await Promise.all(calls);
  return {};
)js";

// Defines roundTrip() as a fetch of `url` carrying the protocol's four
// request headers (`key` is the invoke key as a script expression) and
// reading the response's two: each side's warm-up, the floor's protocol
// loop and the shell's direct one, so all of them send the same request.
inline std::string protocol_fetch(std::string_view url, std::string_view key) {
  std::string text = "const key = ";
  text.append(key).append(R"js(;
    let ids = 1;
    const roundTrip = () =>
      fetch(")js");
  text.append(url).append(R"js(", {
        method: "POST",
        body: "{}",
        headers: { "Content-Type": "application/json", "Shell-Callback": "" + ids++, "Shell-Error": "" + ids++, "Shell-Invoke-Key": key },
      }).then((response) => {
        const ok = response.headers.get("Shell-Response") === "ok";
        return response.headers.get("Content-Type") === "application/json" && ok ? response.json() : 0;
      });
  )js");
  return text;
}

// Returns {mibPerSecond}: the payload's size over the median time of one
// transfer there and back, of five after one warm-up.
inline constexpr std::string_view kTransferLoop = R"js(
  const size = 16 << 20;
  const bytes = new Uint8Array(size);
  // A different value in every 4 KiB page, so a reply of the wrong bytes,
  // or of the right ones in the wrong place, is caught without a full scan.
  for (let i = 0; i < size; i += 4096) bytes[i] = ((i >> 12) % 251) + 1;
  const check = (reply) => {
    const back = new Uint8Array(reply);
    if (back.length !== size) throw new Error("the transfer came back with " + back.length + " bytes");
    for (let i = 0; i < size; i += 4096) {
      if (back[i] !== bytes[i] || back[i + 1] !== 0) throw new Error("the transfer came back altered at " + i);
    }
  };
  check(await transfer(bytes));
  const times = [];
  for (let i = 0; i < 5; i++) {
    const start = performance.now();
    const reply = await transfer(bytes);
    times.push(performance.now() - start);
    check(reply);
  }
  times.sort((a, b) => a - b);
  return { mibPerSecond: 16 / (times[2] / 1000) };
)js";

}  // namespace nuvri::bench
