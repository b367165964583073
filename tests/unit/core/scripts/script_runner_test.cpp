// User scripts on the real engine: the pm object, thrown values, the time limit and runs at once.
#include <gtest/gtest.h>

#include <QThread>

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/scripts/internal/engine_script_runner.h"
#include "core/scripts/internal/run_control.h"
#include "core/scripts/loader/module_script_runner.h"
#include "core/scripts/script_runner.h"
#include "support/await_task.h"

using namespace std::chrono_literals;
using namespace vexlo::core;
using namespace vexlo::core::records;
using namespace vexlo::core::scripts;
using vexlo::test::awaitTask;

namespace {

using Variables = std::vector<Variable>;

Variable var(const std::string& key, const std::string& value, bool enabled = true, bool secret = false) {
  return Variable{"id-" + key, key, value, secret, enabled};
}

RunResult run(std::string code, Variables variables = {}, std::optional<ResponseRecord> response = std::nullopt,
              ScriptRunner& runner = *engineScriptRunner()) {
  return awaitTask(runner.run(std::move(code), std::move(variables), std::move(response)));
}

// The value the script stored under `key` (scripts report what they saw through variables).
std::optional<std::string> valueOf(const RunResult& result, const std::string& key) {
  for (const Variable& v : result.variables)
    if (v.key == key) return v.value;
  return std::nullopt;
}

bool isUuid(const std::string& id) {
  return id.size() == 36 && id[8] == '-' && id[13] == '-' && id[14] == '4' && id[18] == '-' && id[23] == '-';
}

ResponseRecord response(std::string body, std::string encoding = "utf8") {
  ResponseRecord r;
  r.status = 201;
  r.statusText = "Created";
  r.headers = {{"Content-Type", "application/json"}, {"X-A", "first"}, {"X-A", "second"}, {"__proto__", "p"}};
  r.body = std::move(body);
  r.bodyEncoding = std::move(encoding);
  r.bodyBytes = static_cast<std::int64_t>(r.body.size());
  r.latencyMs = 12.5;
  return r;
}

// The application's runner opens the engine module beside its executable. Where there is none (as
// beside this test), a blank script still runs without it, and any other answers its variables
// unchanged with the reason. (vexlo-cli's sends run scripts through the real module.)
TEST(ModuleScriptRunner, WithoutTheModuleABlankScriptRunsAndOthersSayWhy) {
  ScriptRunner& runner = *moduleScriptRunner();
  const Variables input = {var("a", "1")};
  const RunResult blank = run(" \n\t", input, std::nullopt, runner);
  EXPECT_EQ(blank.variables, input);
  EXPECT_FALSE(blank.error);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const RunResult result = run("pm.environment.set('a', '2');", input, std::nullopt, runner);
    EXPECT_EQ(result.variables, input);
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->find("The script engine could not be loaded: "), std::string::npos) << *result.error;
    EXPECT_NE(result.error->find(kScriptEngineModule), std::string::npos) << *result.error;
  }
}

}  // namespace

TEST(ScriptRunner, BlankScriptsReturnTheVariablesWithoutStartingAWorker) {
  const Variables input{var("a", "1"), var("off", "2", false)};
  // A limit of zero would time out any run that started a worker and its timer.
  internal::EngineScriptRunner noTime(0ms);
  for (const std::string blank : {"", "  \n\t ", "\u00a0\ufeff\u2028 "}) {
    const RunResult result = run(blank, input, std::nullopt, noTime);
    EXPECT_EQ(result, (RunResult{input, {}, std::nullopt})) << blank;
  }
}

TEST(ScriptRunner, EnvironmentSetGetAndUnset) {
  struct Case {
    const char* name;
    Variables input;
    std::string script;
    Variables expected;  // an empty id stands for a new one
  };
  const std::vector<Case> cases{
      {"set trims the key and turns the value into text",
       {},
       "pm.environment.set(' token ', 5)",
       {Variable{"", "token", "5", false, true}}},
      {"set updates and enables an existing variable, keeping its id and secrecy",
       {var("token", "old", false, true), var("other", "x")},
       "pm.environment.set('token', 'new')",
       {var("token", "new", true, true), var("other", "x")}},
      {"set with a blank key changes nothing", {var("a", "1")}, "pm.environment.set('  ', 'x')", {var("a", "1")}},
      {"set without a value stores the empty text", {var("a", "1")}, "pm.environment.set('a')", {var("a", "")}},
      {"values of every type become text",
       {},
       "pm.environment.set('n', null); pm.environment.set('o', {}); pm.environment.set('l', [1, 2]);"
       "pm.environment.set('b', true); pm.environment.set('s', Symbol('x'))",
       {Variable{"", "n", "null", false, true}, Variable{"", "o", "[object Object]", false, true},
        Variable{"", "l", "1,2", false, true}, Variable{"", "b", "true", false, true},
        Variable{"", "s", "Symbol(x)", false, true}}},
      {"text outside ASCII survives both ways, a lone surrogate becomes U+FFFD",
       {var("in", "h\u00e9llo \u2713 \U0001F600")},
       "pm.environment.set('out', pm.environment.get('in') + '|' + '\u00fc\u20ac' + '|\\uD800')",
       {var("in", "h\u00e9llo \u2713 \U0001F600"),
        Variable{"", "out", "h\u00e9llo \u2713 \U0001F600|\u00fc\u20ac|\ufffd", false, true}}},
      {"get sees only enabled variables, by the exact key",
       {var("a", "off", false), var("a", "on"), var("off", "x", false)},
       "pm.environment.set('seen', [pm.environment.get('a'), pm.environment.get(' a '), pm.environment.get('off'),"
       " pm.environment.get('missing')].join('|'))",
       {var("a", "off", false), var("a", "on"), var("off", "x", false), Variable{"", "seen", "on|||", false, true}}},
      {"unset removes every variable of the exact key, disabled ones too",
       {var("a", "1"), var("a", "2", false), var(" a", "3"), var("b", "4")},
       "pm.environment.unset('a')",
       {var(" a", "3"), var("b", "4")}},
      {"pm.variables is pm.environment",
       {var("a", "1")},
       "pm.variables.set('b', pm.environment.get('a')); if (pm.variables !== pm.environment) throw 'two objects'",
       {var("a", "1"), Variable{"", "b", "1", false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = run(c.script, c.input);
    EXPECT_EQ(result.error, std::nullopt);
    ASSERT_EQ(result.variables.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      Variable expected = c.expected[i];
      if (expected.id.empty()) {
        EXPECT_TRUE(isUuid(result.variables[i].id)) << result.variables[i].id;
        expected.id = result.variables[i].id;
      }
      EXPECT_EQ(result.variables[i], expected) << i;
    }
  }
}

TEST(ScriptRunner, TestsRecordNamesAndWhatTheirFunctionsThrow) {
  const RunResult result = run(R"(
    pm.test('  ', () => {});
    pm.test(' trimmed ', () => false);
    pm.test(42, async () => { throw new Error('later'); });
    pm.test('error', () => { throw new Error('boom'); });
    pm.test('subclass', () => { class Mine extends Error {} throw new Mine('mine'); });
    pm.test('plain text', () => { throw 'plain'; });
    pm.test('object', () => { throw {message: 'not an error object'}; });
    pm.test('number', () => { throw 7; });
    pm.test('no function');
    pm.test('json', () => pm.response.json());
    pm.environment.set('after', 'ran');
  )");
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_EQ(valueOf(result, "after"), "ran");
  ASSERT_EQ(result.tests.size(), 10u);
  const std::vector<TestResult> expected{
      {"Untitled test", true, std::nullopt},
      {"trimmed", true, std::nullopt},
      {"42", true, std::nullopt},  // what the function returns is ignored, a rejected promise too
      {"error", false, "boom"},
      {"subclass", false, "mine"},
      {"plain text", false, "plain"},
      {"object", false, "[object Object]"},
      {"number", false, "7"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(result.tests[i], expected[i]) << i;
  EXPECT_EQ(result.tests[8].name, "no function");
  EXPECT_FALSE(result.tests[8].passed);
  EXPECT_TRUE(result.tests[8].error.has_value() && !result.tests[8].error->empty());
  EXPECT_EQ(result.tests[9], (TestResult{"json", false, "No response available in pre-request scripts"}));
}

TEST(ScriptRunner, AThrowEndsTheScriptKeepingWhatItHadDone) {
  struct Case {
    std::string script;
    std::string error;
  };
  const std::vector<Case> cases{
      {"pm.environment.set('a', 'changed'); pm.test('t', () => {}); throw new Error('bad')", "bad"},
      {"pm.environment.set('a', 'changed'); pm.test('t', () => {}); throw 'plain text'", "plain text"},
      {"pm.environment.set('a', 'changed'); pm.test('t', () => {}); throw new TypeError('typed')", "typed"},
      {"pm.environment.set('a', 'changed'); pm.test('t', () => {}); throw {toString() { return 'custom'; }}", "custom"},
      {"pm.environment.set('a', 'changed'); pm.test('t', () => {}); pm.response.json()",
       "No response available in pre-request scripts"},
      // Strict mode: assigning an undeclared name throws.
      {"pm.environment.set('a', 'changed'); pm.test('t', () => {}); undeclared = 1",
       "assignment to undeclared variable undeclared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunResult result = run(c.script, {var("a", "before")});
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.variables, (Variables{var("a", "changed")}));
    EXPECT_EQ(result.tests, (std::vector<TestResult>{{"t", true, std::nullopt}}));
  }
}

TEST(ScriptRunner, ASyntaxErrorRunsNothingAndReportsTheEnginesMessage) {
  const RunResult result = run("pm.environment.set('a', 'changed');\npm.environment.set('b', 1", {var("a", "before")});
  EXPECT_EQ(result.error, "missing ) after argument list");
  EXPECT_EQ(result.variables, (Variables{var("a", "before")}));
}

TEST(ScriptRunner, TheScriptIsTheBodyOfAStrictFunctionOfPm) {
  struct Case {
    std::string script;
    std::string expected;  // what the script stores in "out"
  };
  const std::vector<Case> cases{
      // A first line that would continue the directive's expression without its semicolon.
      {"[1, 2].forEach((n) => pm.environment.set('out', String(n)))", "2"},
      {"(() => pm.environment.set('out', 'called'))()", "called"},
      // A return ends the script; a trailing line comment does not swallow the function's end.
      {"pm.environment.set('out', 'first'); return; pm.environment.set('out', 'second') // done", "first"},
      {"pm.environment.set('out', typeof this + ' ' + arguments.length + ' ' + typeof pm)", "undefined 1 object"},
      {"pm.environment.set('out', (function () { return this === undefined; })() ? 'strict' : 'sloppy')", "strict"},
  };
  for (const Case& c : cases) {
    const RunResult result = run(c.script);
    EXPECT_EQ(result.error, std::nullopt) << c.script;
    EXPECT_EQ(valueOf(result, "out"), c.expected) << c.script;
  }
}

TEST(ScriptRunner, ResponseMembersWithAndWithoutAResponse) {
  const std::string script = R"(
    const r = pm.response;
    pm.environment.set('code', r.code);
    pm.environment.set('status', r.status);
    pm.environment.set('time', r.responseTime);
    pm.environment.set('headers', JSON.stringify(r.headers));
    pm.environment.set('own', Object.keys(r.headers).join(','));
    pm.environment.set('text', r.text());
  )";
  const RunResult none = run(script);
  EXPECT_EQ(none.error, std::nullopt);
  EXPECT_EQ(valueOf(none, "code"), "0");
  EXPECT_EQ(valueOf(none, "status"), "");
  EXPECT_EQ(valueOf(none, "time"), "0");
  EXPECT_EQ(valueOf(none, "headers"), "{}");
  EXPECT_EQ(valueOf(none, "text"), "");

  const RunResult some = run(script + "pm.environment.set('json', pm.response.json().a[1]);", {},
                             response(R"({"a": [1, "h\u00e9 \u2713"]})"));
  EXPECT_EQ(some.error, std::nullopt);
  EXPECT_EQ(valueOf(some, "code"), "201");
  EXPECT_EQ(valueOf(some, "status"), "Created");
  EXPECT_EQ(valueOf(some, "time"), "12.5");
  // Names as received; of a repeated header the last value wins; "__proto__" is a header like any other.
  EXPECT_EQ(valueOf(some, "headers"), R"({"Content-Type":"application/json","X-A":"second","__proto__":"p"})");
  EXPECT_EQ(valueOf(some, "own"), "Content-Type,X-A,__proto__");
  EXPECT_EQ(valueOf(some, "text"), R"({"a": [1, "h\u00e9 \u2713"]})");
  EXPECT_EQ(valueOf(some, "json"), "h\u00e9 \u2713");
}

TEST(ScriptRunner, ABase64BodyReadsAsOneCharacterPerByte) {
  // Bytes 00 FF 80 41 C3 A9: never decoded as UTF-8.
  const RunResult result =
      run("const t = pm.response.text(); pm.environment.set('codes', [...t].map((c) => c.charCodeAt(0)).join(','))", {},
          response("AP+AQcOp", "base64"));
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_EQ(valueOf(result, "codes"), "0,255,128,65,195,169");
}

TEST(ScriptRunner, ASpilledTruncatedResponseOffersOnlyTheHeldBeginning) {
  ResponseRecord truncated = response(R"({"items": [{"id": 1}, {"id")");
  truncated.bodyBytes = 5 * LARGE_BODY_BYTES;
  truncated.bodyTruncated = true;
  truncated.bodySpillPath = "/tmp/zantro-vexlo/response-spill/resp-1.bin";
  const RunResult result = run("pm.environment.set('text', pm.response.text()); pm.response.json()", {}, truncated);
  EXPECT_EQ(valueOf(result, "text"), truncated.body);
  ASSERT_TRUE(result.error.has_value());
  EXPECT_NE(result.error->find("JSON.parse"), std::string::npos) << *result.error;
}

TEST(ScriptRunner, AHugeJsonBodyParses) {
  std::string body = R"({"items":[)";
  int count = 0;
  while (body.size() < 60u * 1024 * 1024) {
    if (count > 0) body += ',';
    body += R"({"id":)" + std::to_string(count++) + R"(,"name":"item","tags":["a","b"],"ok":true})";
  }
  body += "]}";
  // Time is not what this is about: a loaded machine may take long over 60 MB.
  internal::EngineScriptRunner patient(60s);
  const RunResult result =
      run("const j = pm.response.json(); pm.environment.set('n', j.items.length); "
          "pm.environment.set('last', j.items.at(-1).id)",
          {}, response(std::move(body)), patient);
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_EQ(valueOf(result, "n"), std::to_string(count));
  EXPECT_EQ(valueOf(result, "last"), std::to_string(count - 1));
}

TEST(ScriptRunner, ModernLanguageFeaturesRun) {
  const RunResult result = run(R"(
    class Counter {
      #count = 0;
      static label = 'counter';
      bump() { return ++this.#count; }
    }
    const c = new Counter();
    c.bump();
    const base = { a: 1, nested: { deep: 'x' } };
    const merged = { ...base, b: 2 };
    let unset;
    unset ??= 'filled';
    const entries = Object.fromEntries([['k', 'v']]);
    const tail = [1, 2, 3].at(-1);
    const replaced = 'a-b-c'.replaceAll('-', '+');
    const missing = base.nothing?.deeper ?? 'none';
    const big = 2n ** 64n;
    const [first, ...rest] = [1, 2, 3];
    function* gen() { yield 1; yield 2; }
    const fromGen = [...gen()].length;
    const number = new Intl.NumberFormat('en-US').format(1234.5);
    (async () => { await null; })();
    pm.environment.set('out', [c.bump(), Counter.label, merged.b, merged.nested.deep, unset, entries.k, tail,
      replaced, missing, big, first, rest.length, fromGen, number, typeof globalThis.pm,
      new Map([[1, 2]]).get(1), [...new Set([1, 1, 2])].length].join('|'));
  )");
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_EQ(valueOf(result, "out"),
            "2|counter|2|x|filled|v|3|a+b+c|none|18446744073709551616|1|2|2|1,234.5|undefined|2|2");
}

TEST(ScriptRunner, HostFunctions) {
  const RunResult result = run(R"(
    console.log('shown nowhere', { a: 1 }); console.error(); console.table([]); console.group();
    pm.environment.set('btoa', btoa('hi\u00ff'));
    pm.environment.set('atob', atob(' aGk= '));
    pm.environment.set('unpadded', atob('YQ'));
    let refused = [];
    try { btoa('\u2713'); } catch (e) { refused.push('btoa'); }
    try { atob('***'); } catch (e) { refused.push('atob'); }
    try { atob('abcde'); } catch (e) { refused.push('length'); }
    pm.environment.set('refused', refused.join(','));
    pm.environment.set('timer', typeof setTimeout(() => {}, 0));
  )");
  EXPECT_EQ(result.error, std::nullopt);
  EXPECT_EQ(valueOf(result, "btoa"), "aGn/");
  EXPECT_EQ(valueOf(result, "atob"), "hi");
  EXPECT_EQ(valueOf(result, "unpadded"), "a");
  EXPECT_EQ(valueOf(result, "refused"), "btoa,atob,length");
  EXPECT_EQ(valueOf(result, "timer"), "number");
}

TEST(ScriptRunner, WhatTheScriptSchedulesHasNoEffect) {
  const RunResult result = run(R"(
    setTimeout(() => pm.environment.set('timer', '1'), 0);
    setInterval(() => pm.environment.set('interval', '1'), 1);
    Promise.resolve().then(() => pm.environment.set('microtask', '1'));
    (async () => { pm.environment.set('sync part', '1'); await null; pm.environment.set('after await', '1'); })();
    (async () => { for (;;) await null; })();
    Promise.reject(new Error('unhandled'));
    pm.test('async test', async () => { throw new Error('later'); });
  )");
  EXPECT_EQ(result.error, std::nullopt);
  ASSERT_EQ(result.variables.size(), 1u);
  EXPECT_EQ(result.variables[0].key, "sync part");
  EXPECT_EQ(result.tests, (std::vector<TestResult>{{"async test", true, std::nullopt}}));
}

TEST(ScriptRunner, RunawayRecursionThrowsInsteadOfCrashing) {
  const RunResult direct = run("function f() { return f(); } f()");
  EXPECT_EQ(direct.error, "too much recursion");
  // Through natives the recursion uses the worker's own stack.
  const RunResult throughNatives = run("function f() { return [1].map(f); } f()");
  EXPECT_EQ(throughNatives.error, "too much recursion");
}

// The worker's answer, the time-out and a worker failure race; the first one is the answer.
TEST(ScriptRunControl, TheFirstAnswerSettlesTheRun) {
  const Variables input{var("a", "1")};
  const RunResult done{{var("a", "2")}, {}, std::nullopt};
  {
    internal::RunControl control(input, 5000ms);
    EXPECT_TRUE(control.settle(done));
    control.expire();
    EXPECT_EQ(control.future().result(), done);
  }
  {
    internal::RunControl control(input, 5000ms);
    control.expire();
    EXPECT_TRUE(control.stopRequested());
    EXPECT_FALSE(control.settle(done));
    EXPECT_EQ(control.future().result(), (RunResult{input, {}, std::string("Script timed out after 5000ms")}));
  }
  {
    internal::RunControl control(input, 5000ms);
    EXPECT_TRUE(control.settleUnchanged("Script worker failed"));
    EXPECT_FALSE(control.settle(done));
    EXPECT_EQ(control.future().result(), (RunResult{input, {}, std::string("Script worker failed")}));
  }
}

// The real limit, on a script that never ends by itself.
TEST(ScriptRunnerTimeLimit, AnEndlessLoopEndsAfter5000msWithTheInputVariables) {
  const Variables input{var("a", "before"), var("off", "x", false)};
  const RunResult result = run("while (true) {}", input);
  EXPECT_EQ(result, (RunResult{input, {}, std::string("Script timed out after 5000ms")}));
}

TEST(ScriptRunnerTimeLimit, ChangesBeforeTheTimeOutAreDropped) {
  const Variables input{var("a", "before")};
  const RunResult result = run(
      "pm.environment.set('a', 'changed'); pm.environment.set('new', '1'); pm.test('t', () => {}); for (;;) {}", input);
  EXPECT_EQ(result, (RunResult{input, {}, std::string("Script timed out after 5000ms")}));
}

TEST(ScriptRunnerTimeLimit, NothingInTheScriptCanCatchTheTimeOut) {
  internal::EngineScriptRunner shortLimit(300ms);
  const Variables input{var("a", "before")};
  const std::vector<std::string> scripts{
      "for (;;) { try { while (true) {} } catch (e) { pm.environment.set('caught', '1'); } "
      "finally { pm.environment.set('finally', '1'); } }",
      // A test function's failures are caught by pm.test; the time-out is not.
      "pm.test('spins', () => { for (;;) {} }); pm.environment.set('after', '1');",
      // Turning a caught value into text runs the script's own code again.
      "throw { toString() { for (;;) {} } }",
      "pm.test('spins in toString', () => { throw { toString() { for (;;) {} } }; }); pm.environment.set('after', "
      "'1');",
  };
  for (const std::string& script : scripts) {
    const RunResult result = run(script, input, std::nullopt, shortLimit);
    EXPECT_EQ(result, (RunResult{input, {}, std::string("Script timed out after 300ms")})) << script;
  }
}

TEST(ScriptRunnerConcurrency, RunsAtOnceKeepTheirOwnState) {
  // Several runs in flight from one thread, each busy for a while.
  constexpr int kRuns = 6;
  std::vector<QCoro::Task<RunResult>> tasks;
  for (int i = 0; i < kRuns; ++i) {
    tasks.push_back(engineScriptRunner()->run(
        "const end = Date.now() + 100; while (Date.now() < end) {}"
        "pm.environment.set('seen', pm.environment.get('who')); pm.test(pm.environment.get('who'), () => {})",
        {var("who", std::to_string(i))}, std::nullopt));
  }
  for (int i = 0; i < kRuns; ++i) {
    const RunResult result = awaitTask(std::move(tasks[static_cast<std::size_t>(i)]));
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(valueOf(result, "seen"), std::to_string(i));
    EXPECT_EQ(result.tests, (std::vector<TestResult>{{std::to_string(i), true, std::nullopt}}));
  }
}

TEST(ScriptRunnerConcurrency, TwoThreadsRunAtOnce) {
  // Each thread has its own event loop and awaits its own runs; every other run ends by the
  // watchdog.
  internal::EngineScriptRunner shortLimit(1s);
  constexpr int kRunsPerThread = 10;
  std::array<std::vector<RunResult>, 2> results;
  std::mutex resultsMutex;  // QThread::wait orders nothing that ThreadSanitizer can see
  std::array<std::unique_ptr<QThread>, 2> threads;
  for (std::size_t t = 0; t < threads.size(); ++t) {
    threads[t].reset(QThread::create([&, t] {
      for (int i = 0; i < kRunsPerThread; ++i) {
        const std::string who = std::to_string(t) + "-" + std::to_string(i);
        const std::string script = i % 2 == 0 ? "pm.environment.set('seen', pm.environment.get('who'))"
                                              : "pm.environment.set('seen', 'lost'); for (;;) {}";
        RunResult result = run(script, {var("who", who)}, std::nullopt, shortLimit);
        const std::lock_guard lock(resultsMutex);
        results[t].push_back(std::move(result));
      }
    }));
    threads[t]->start();
  }
  for (auto& thread : threads) ASSERT_TRUE(thread->wait(QDeadlineTimer(120s)));
  const std::lock_guard lock(resultsMutex);
  for (std::size_t t = 0; t < threads.size(); ++t) {
    ASSERT_EQ(results[t].size(), static_cast<std::size_t>(kRunsPerThread));
    for (int i = 0; i < kRunsPerThread; ++i) {
      const std::string who = std::to_string(t) + "-" + std::to_string(i);
      const RunResult& result = results[t][static_cast<std::size_t>(i)];
      if (i % 2 == 0) {
        EXPECT_EQ(result.error, std::nullopt) << who;
        EXPECT_EQ(valueOf(result, "seen"), who);
      } else {
        EXPECT_EQ(result, (RunResult{{var("who", who)}, {}, std::string("Script timed out after 1000ms")})) << who;
      }
    }
  }
}
