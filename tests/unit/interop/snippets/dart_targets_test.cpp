// Dart targets: Dio and package:http, which indent with the unit and may wrap the code in main().
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

constexpr const char* kDioJson = R"(var headers = {
  'Content-Type': 'application/json'
};
var data = json.encode({
  "name": "Ada"
});
var dio = Dio();
var response = await dio.request(
  'https://api.example.com/users',
  options: Options(
    method: 'POST',
    headers: headers,
  ),
  data: data,
);
if (response.statusCode == 200) {
  print(json.encode(response.data));
}
else {
  print(response.statusMessage);
})";
constexpr const char* kDioFormBoilerplate = R"(import 'dart:convert';
import 'package:dio/dio.dart';
void main() async {
    var data = FormData.fromMap({
        'doc': await MultipartFile.fromFile('/tmp/a.txt', filename: 'a.txt'),
        'name': 'Ada'
    });
    var dio = Dio();
    var response = await dio.request(
        'https://api.example.com/form',
        options: Options(
            method: 'POST',
            followRedirects: false,
            receiveTimeout: Duration(milliseconds: 300),
        ),
        data: data,
    );
    if (response.statusCode == 200) {
        print(json.encode(response.data));
    }
    else {
        print(response.statusMessage);
    }
}
)";
// "$" would interpolate in Dart strings, in the raw body and in JSON keys and values alike.
constexpr const char* kDioText = R"(var data = '''it\'s \$5\nnext''';
var dio = Dio();
var response = await dio.request(
  'https://x.test/',
  options: Options(
    method: 'PUT',
  ),
  data: data,
);
if (response.statusCode == 200) {
  print(json.encode(response.data));
}
else {
  print(response.statusMessage);
})";
constexpr const char* kDioJsonDollar = R"(var data = json.encode({
  "price": "\$5"
});)";
constexpr const char* kHttpGet = R"(var headers = {

};
var response = await http.get(Uri.parse('https://api.example.com/users'), headers: headers);
print(response.body);)";
constexpr const char* kHttpBoilerplate =
    "import 'package:http/http.dart' as http;\nvoid main() async {\n\tvar headers = {\n\t\t'X-Key': ' spaced '\n\t};\n"
    "\tvar response = await http.post(Uri.parse('https://x.test/'), headers: headers, body: ' body ')"
    ".timeout(Duration(milliseconds: 900));\n\tprint(response.body);\n}\n";

const SnippetCase kCases[] = {
    {"dio JSON", "dart-dio", kJsonPost, "{}", kDioJson},
    {"dio form in main(), files under their own field", "dart-dio",
     R"({"method":"POST","url":"https://api.example.com/form","body":{"mode":"form-data","formData":[
        {"key":"name","value":"Ada","type":"text","enabled":true},
        {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","enabled":true}]}})",
     R"({"includeBoilerplate":1,"indentCount":4,"followRedirect":false,"requestTimeout":300})", kDioFormBoilerplate},
    {"dio text body", "dart-dio",
     R"({"method":"PUT","url":"https://x.test/","body":{"mode":"raw","rawLanguage":"text","raw":"it's $5\nnext"}})",
     "{}", kDioText},
    {"http GET without headers", "dart-http", kPlainGet, "{}", kHttpGet},
    {"http with boilerplate, a tab unit and untrimmed values", "dart-http",
     R"({"method":"POST","url":"https://x.test/","headers":[{"key":"X-Key","value":" spaced ","enabled":true}],
        "body":{"mode":"raw","rawLanguage":"text","raw":" body "}})",
     R"({"includeBoilerplate":true,"indentCount":1,"indentType":"Tab","trimRequestBody":false,"requestTimeout":900})",
     kHttpBoilerplate},
};

TEST(DartTargets, RenderTheirTable) {
  for (const SnippetCase& c : kCases) expectRendered(c);
}

TEST(DartTargets, JsonLiteralEscapesDollar) {
  const std::string text = render("dart-dio", requestFrom(R"({"method":"POST","url":"https://x.test/",
      "body":{"mode":"raw","rawLanguage":"json","raw":"{\"price\":\"$5\"}"}})"));
  EXPECT_EQ(text.substr(0, std::string(kDioJsonDollar).size()), kDioJsonDollar);
}

}  // namespace
}  // namespace vexlo::test
