// Node.js targets: axios, the native http module, request and unirest.
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

constexpr const char* kForm = R"({"method":"POST","url":"https://{{host}}/upload",
  "body":{"mode":"form-data","formData":[
    {"key":"name","value":"Ada","type":"text","enabled":true},
    {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","fileName":"a.txt","enabled":true}]}})";
constexpr const char* kUrlencoded = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"urlencoded","urlencoded":[{"key":"a b","value":"x y","enabled":true}]}})";
constexpr const char* kDeleteJson = R"({"method":"DELETE","url":"http://localhost:8080/items/1",
  "queryParams":[{"key":"force","value":"yes","enabled":true}],
  "headers":[{"key":"X-Note","value":"it's\nmulti","enabled":true}],
  "body":{"mode":"raw","rawLanguage":"json","raw":"{\"a\":\"\u00e9\"}"}})";

std::string responseHandler(const std::string& protocol) {
  return "var req = " + protocol + R"(.request(options, function (res) {
  var chunks = [];

  res.on("data", function (chunk) {
    chunks.push(chunk);
  });

  res.on("end", function (chunk) {
    var body = Buffer.concat(chunks);
    console.log(body.toString());
  });

  res.on("error", function (error) {
    console.error(error);
  });
});

)";
}

// A quote and a line break in a single-quoted literal are escaped; the port is a number; the
// length of a non-ASCII body is counted in bytes.
const std::string kNativeDelete = R"(var http = require('http');
var fs = require('fs');

var options = {
  'method': 'DELETE',
  'hostname': 'localhost',
  'port': 8080,
  'path': '/items/1?force=yes',
  'headers': {
    'X-Note': 'it\'s\nmulti'
  }
};

)" + responseHandler("http") + R"(var postData = JSON.stringify({
    "a": "é"
  });

req.setHeader('Content-Length', Buffer.byteLength(postData));

req.write(postData);

req.setTimeout(500, function() {
  req.abort();
});

req.end();)";

const std::string kNativeForm = R"(var https = require('follow-redirects').https;
var fs = require('fs');

var options = {
  'method': 'POST',
  'hostname': '{{host}}',
  'path': '/upload',
  'maxRedirects': 20
};

)" + responseHandler("https") + R"(var postData = Buffer.concat([
  Buffer.from('------VexloFormBoundary7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name="name"\r\n\r\nAda\r\n'),
  Buffer.from('------VexloFormBoundary7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name="doc"; filename="a.txt"\r\n\r\n'),
  fs.readFileSync('/tmp/a.txt'),
  Buffer.from('\r\n'),
  Buffer.from('------VexloFormBoundary7MA4YWxkTrZu0gW--\r\n')
]);

req.setHeader('Content-Type', 'multipart/form-data; boundary=----VexloFormBoundary7MA4YWxkTrZu0gW');

req.write(postData);

req.end();)";

const std::string kNativeUrlencoded = R"(var https = require('https');
var fs = require('fs');

var qs = require('querystring');

var options = {
	'method': 'POST',
	'hostname': 'api.example.com',
	'path': '/form'
};

var req = https.request(options, function (res) {
	var chunks = [];

	res.on("data", function (chunk) {
		chunks.push(chunk);
	});

	res.on("end", function (chunk) {
		var body = Buffer.concat(chunks);
		console.log(body.toString());
	});

	res.on("error", function (error) {
		console.error(error);
	});
});

var postData = qs.stringify({
		'a b': 'x y'
	});

req.setHeader('Content-Type', 'application/x-www-form-urlencoded');

req.write(postData);

req.end();)";

constexpr const char* kAxiosForm = R"(import axios from 'axios';

const response = await axios.request({
  method: "post",
  url: "https://{{host}}/upload",
});
console.log(response.data);)";
constexpr const char* kAxiosUrlencoded = R"(import axios from 'axios';

const response = await axios.request({
  method: "post",
  url: "https://api.example.com/form",
  data: new URLSearchParams({
    "a b": "x y"
  }).toString(),
  timeout: 1200,
  maxRedirects: 0,
});
console.log(response.data);)";
constexpr const char* kAxiosJson = R"(import axios from 'axios';

const response = await axios.request({
  method: "post",
  url: "https://api.example.com/users",
  headers: {
    "Content-Type": "application/json"
  },
  data: "{\"name\":\"Ada\"}",
});
console.log(response.data);)";
constexpr const char* kRequestJson = R"(const request = require('request');

request({
  method: "POST",
  url: "https://api.example.com/users",
  headers: {
    "Content-Type": "application/json"
  },
  body: "{\"name\":\"Ada\"}",
}, (error, response, body) => {
  if (error) throw new Error(error);
  console.log(body);
});)";
constexpr const char* kUnirestJson = R"(const unirest = require('unirest');

unirest
  .post("https://api.example.com/users")
  .header("Content-Type", "application/json")
  .send("{\"name\":\"Ada\"}")
  .end((response) => console.log(response.body));)";

const SnippetCase kCases[] = {
    {"native DELETE over http with a port", "nodejs-native", kDeleteJson,
     R"({"followRedirect":false,"requestTimeout":500,"trimRequestBody":false})", kNativeDelete.c_str()},
    {"native builds a multipart body and names its boundary", "nodejs-native", kForm, "{}", kNativeForm.c_str()},
    {"native urlencoded with a tab unit", "nodejs-native", kUrlencoded,
     R"({"followRedirect":false,"indentCount":1,"indentType":"Tab"})", kNativeUrlencoded.c_str()},
    {"axios ignores form rows", "nodejs-axios", kForm, "{}", kAxiosForm},
    {"axios urlencoded, timeout and no redirects", "nodejs-axios", kUrlencoded,
     R"({"requestTimeout":1200,"followRedirect":false})", kAxiosUrlencoded},
    {"axios JSON", "nodejs-axios", kJsonPost, "{}", kAxiosJson},
    {"request", "nodejs-request", kJsonPost, "{}", kRequestJson},
    {"unirest", "nodejs-unirest", kJsonPost, "{}", kUnirestJson},
};

TEST(NodeTargets, RenderTheirTable) {
  for (const SnippetCase& c : kCases) expectRendered(c);
}

}  // namespace
}  // namespace vexlo::test
