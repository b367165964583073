// Command-line targets: every element a shell reads literally, one argument per continued line.
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

// A JSON body with its own line breaks and two-space indentation. The indentCount 4 rows show that
// curl and wget leave these lines as written while the command's own layout is re-cut.
constexpr const char* kMultiLineBody = R"({"method":"POST","url":"https://api.example.com/users",
  "body":{"mode":"raw","rawLanguage":"json","raw":"{\n  \"a\": 1\n}"}})";

// Form rows for the edge cases: values containing ";" or starting with "@", a disabled row, and
// file rows with a plain path, a path containing ";", and no path at all. In curl's output such
// text values go through --form-string, the disabled row disappears, the ";" path is wrapped in
// double quotes and the pathless file becomes "@file". httpie instead escapes the leading "@" with
// a backslash.
constexpr const char* kRows = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"form-data","formData":[
    {"key":"name","value":"Ada","type":"text","enabled":true},
    {"key":"note","value":"a;b","type":"text","enabled":true},
    {"key":"at","value":"@home","type":"text","enabled":true},
    {"key":"off","value":"x","type":"text","enabled":false},
    {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","fileName":"a.txt","enabled":true},
    {"key":"odd","value":"","type":"file","filePath":"/tmp/x;y.txt","enabled":true},
    {"key":"none","value":"","type":"file","enabled":true}]}})";

// Urlencoded rows with a space in a key, "&" in a value and an empty value. curl encodes only the
// key and leaves the value to --data-urlencode, wget encodes both into --body-data, and httpie
// passes both raw under --form.
constexpr const char* kUrlencoded = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"urlencoded","urlencoded":[
    {"key":"a b","value":"x y&z","enabled":true},{"key":"c","value":"","enabled":true}]}})";

// curl gets --location unless followRedirect is false. The timeout in milliseconds becomes whole
// seconds for --max-time, so 2500 gives 3. A body starting with "@" goes through --data-raw, an
// empty header value is written as "X-Empty;", and disabled headers and blank keys are dropped. A
// single quote in the URL leaves the shell quote and returns as '\''. httpie adds --ignore-stdin
// only in the rows that send a body.
const SnippetCase kCases[] = {
    {"curl GET has no --request", "curl", kPlainGet, "{}",
     "curl \\\n  --url \\\n  'https://api.example.com/users' \\\n  --location"},
    {"curl POST with a 400 ms timeout rounds up to one second", "curl", kJsonPost,
     R"({"requestTimeout":400,"followRedirect":false})",
     "curl \\\n  --request \\\n  POST \\\n  --url \\\n  'https://api.example.com/users' \\\n  --header \\\n"
     "  'Content-Type: application/json' \\\n  --data \\\n  '{\"name\":\"Ada\"}' \\\n  --max-time \\\n  1"},
    {"curl timeout rounds half up", "curl", kPlainGet, R"({"requestTimeout":2500,"followRedirect":false})",
     "curl \\\n  --url \\\n  'https://api.example.com/users' \\\n  --max-time \\\n  3"},
    {"indentCount 4 re-cuts the layout but not the body's own lines", "curl", kMultiLineBody, R"({"indentCount":4})",
     "curl \\\n    --request \\\n    POST \\\n    --url \\\n    'https://api.example.com/users' \\\n    --data \\\n"
     "    '{\n  \"a\": 1\n}' \\\n    --location"},
    {"indentCount 0 keeps the generated layout", "curl", kPlainGet, R"({"indentCount":0,"indentType":"Tab"})",
     "curl \\\n  --url \\\n  'https://api.example.com/users' \\\n  --location"},
    {"a tab unit", "curl", kPlainGet, R"({"indentCount":1,"indentType":"Tab"})",
     "curl \\\n\t--url \\\n\t'https://api.example.com/users' \\\n\t--location"},
    {"HEAD uses --head, which does not wait for a body", "curl",
     R"({"method":"HEAD","url":"https://api.example.com/users"})", R"({"followRedirect":false})",
     "curl \\\n  --head \\\n  --url \\\n  'https://api.example.com/users'"},
    {"GET with a body names its method, else curl would POST", "curl",
     R"({"method":"GET","url":"https://x.test/search","body":{"mode":"raw","raw":"q"}})", R"({"followRedirect":false})",
     "curl \\\n  --request \\\n  GET \\\n  --url \\\n  'https://x.test/search' \\\n  --data \\\n  'q'"},
    {"empty header values, quotes and a body starting with @", "curl",
     R"({"method":"PUT","url":"https://x.test/it's","headers":[
        {"key":"X-Empty","value":"","enabled":true},{"key":"X-Off","value":"1","enabled":false},
        {"key":"  ","value":"blank key","enabled":true}],
        "body":{"mode":"raw","rawLanguage":"text","raw":"@not-a-file"}})",
     R"({"followRedirect":false})",
     "curl \\\n  --request \\\n  PUT \\\n  --url \\\n  'https://x.test/it'\\''s' \\\n  --header \\\n  'X-Empty;' \\\n"
     "  --data-raw \\\n  '@not-a-file'"},
    {"form rows: literal text values and quoted file paths", "curl", kRows, R"({"followRedirect":false})",
     "curl \\\n  --request \\\n  POST \\\n  --url \\\n  'https://api.example.com/form' \\\n"
     "  --form \\\n  'name=Ada' \\\n  --form-string \\\n  'note=a;b' \\\n  --form-string \\\n  'at=@home' \\\n"
     "  --form \\\n  'doc=@/tmp/a.txt' \\\n  --form \\\n  'odd=@\"/tmp/x;y.txt\"' \\\n  --form \\\n  'none=@file'"},
    {"urlencoded rows: the name is encoded by the snippet, the value by curl", "curl", kUrlencoded,
     R"({"followRedirect":false})",
     "curl \\\n  --request \\\n  POST \\\n  --url \\\n  'https://api.example.com/form' \\\n"
     "  --data-urlencode \\\n  'a+b=x y&z' \\\n  --data-urlencode \\\n  'c='"},
    {"wget", "shell-wget", kJsonPost, "{}",
     "wget \\\n  --method=POST \\\n  --header='Content-Type: application/json' \\\n"
     "  --body-data='{\"name\":\"Ada\"}' \\\n  'https://api.example.com/users'"},
    {"wget at indentCount 4 keeps the body's lines", "shell-wget", kMultiLineBody, R"({"indentCount":4})",
     "wget \\\n    --method=POST \\\n    --body-data='{\n  \"a\": 1\n}' \\\n    'https://api.example.com/users'"},
    {"wget sends urlencoded rows as form data", "shell-wget", kUrlencoded, "{}",
     "wget \\\n  --method=POST \\\n  --body-data='a+b=x+y%26z&c=' \\\n  'https://api.example.com/form'"},
    {"httpie GET", "shell-httpie", kPlainGet, "{}", "http GET 'https://api.example.com/users'"},
    {"httpie body through --raw, without a trailing line break", "shell-httpie", kJsonPost, "{}",
     "http --ignore-stdin POST 'https://api.example.com/users' 'Content-Type:application/json' --raw "
     "'{\"name\":\"Ada\"}'"},
    {"httpie escapes separators and keeps empty headers", "shell-httpie",
     R"({"method":"GET","url":"https://x.test/","headers":[{"key":"X-Empty","value":"","enabled":true},
        {"key":"X-At","value":"@file","enabled":true}]})",
     "{}", "http GET 'https://x.test/' 'X-Empty;' 'X-At:\\@file'"},
    {"httpie multipart", "shell-httpie", kRows, "{}",
     "http --ignore-stdin --multipart POST 'https://api.example.com/form' 'name=Ada' 'note=a;b' 'at=\\@home' "
     "'doc@/tmp/a.txt' 'odd@/tmp/x;y.txt' 'none@file'"},
    {"httpie urlencoded", "shell-httpie", kUrlencoded, "{}",
     "http --ignore-stdin --form POST 'https://api.example.com/form' 'a b=x y&z' 'c='"},
    {"postman-cli", "postman-cli", kJsonPost, "{}",
     "postman \\\n  request \\\n  'https://api.example.com/users' \\\n  --method \\\n  POST \\\n  --header \\\n"
     "  'Content-Type: application/json' \\\n  --body \\\n  '{\"name\":\"Ada\"}'"},
};

// Each row is traced by its name, and a mismatch leaves the remaining rows running.
TEST(ShellTargets, RenderTheirTable) {
  for (const SnippetCase& c : kCases) expectRendered(c);
}

}  // namespace
}  // namespace vexlo::test
