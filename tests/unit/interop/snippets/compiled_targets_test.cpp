// Compiled-language and library targets: C#, Java, Kotlin, Go, Rust, C, Swift, Objective-C, OCaml, PHP.
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

// A form whose Content-Type names no boundary, as users often type it.
constexpr const char* kForm = R"({"method":"POST","url":"https://api.example.com/form",
  "headers":[{"key":"Content-Type","value":"multipart/form-data","enabled":true}],
  "body":{"mode":"form-data","formData":[
    {"key":"name","value":"Ada","type":"text","enabled":true},
    {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","fileName":"a.txt","enabled":true}]}})";
// The key and first value hold spaces and the second value is '&', so targets that encode the body
// themselves must escape them. c-libcurl expects "a+b=x+y&c=%26", with each space as '+' and '&'
// as %26. php-curl instead passes the raw pairs to http_build_query and leaves the encoding to
// PHP. With no headers and no auth, these cases show body handling alone.
constexpr const char* kUrlencoded = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"urlencoded","urlencoded":[{"key":"a b","value":"x y","enabled":true},
                                           {"key":"c","value":"&","enabled":true}]}})";

// Each row gives a description, a target id, the request JSON, the settings JSON and the exact
// text expected. requestTimeout is in milliseconds: 2500 becomes Swift's timeoutInterval 2.5, with
// 60 when it is unset, while php-curl writes 700 unchanged as CURLOPT_TIMEOUT_MS. followRedirect
// defaults to true for php-curl. indentCount 4 re-cuts java-okhttp's builder lines to four spaces,
// but go-http keeps two spaces even at 0.
const SnippetCase kCases[] = {
    {"csharp-httpclient puts Content-Type on the content", "csharp-httpclient", kJsonPost, "{}",
     R"(var client = new HttpClient();
var request = new HttpRequestMessage(HttpMethod.Post, "https://api.example.com/users");
request.Content = new StringContent("{\"name\":\"Ada\"}");
request.Content.Headers.ContentType = System.Net.Http.Headers.MediaTypeHeaderValue.Parse("application/json");
var response = await client.SendAsync(request);
Console.WriteLine(await response.Content.ReadAsStringAsync());)"},
    {"csharp-httpclient without a body", "csharp-httpclient",
     R"({"method":"DELETE","url":"https://x.test/","headers":[{"key":"X-A","value":"1","enabled":true}]})", "{}",
     R"(var client = new HttpClient();
var request = new HttpRequestMessage(HttpMethod.Delete, "https://x.test/");
request.Headers.TryAddWithoutValidation("X-A", "1");
var response = await client.SendAsync(request);
Console.WriteLine(await response.Content.ReadAsStringAsync());)"},
    {"csharp-restsharp", "csharp-restsharp", kJsonPost, "{}",
     R"(var client = new RestClient("https://api.example.com/users");
var request = new RestRequest("", Method.Post);
request.AddHeader("Content-Type", "application/json");
request.AddStringBody("{\"name\":\"Ada\"}", "application/json");
var response = await client.ExecuteAsync(request);
Console.WriteLine(response.Content);)"},
    {"java-okhttp with the request's media type, re-cut to four spaces", "java-okhttp", kJsonPost,
     R"({"indentCount":4})",
     R"(OkHttpClient client = new OkHttpClient();

RequestBody body = RequestBody.create("{\"name\":\"Ada\"}", MediaType.parse("application/json"));
Request request = new Request.Builder()
    .url("https://api.example.com/users")
    .method("POST", body)
    .addHeader("Content-Type", "application/json")
    .build();
Response response = client.newCall(request).execute();)"},
    {"kotlin-okhttp GET", "kotlin-okhttp", kPlainGet, "{}",
     R"(val client = OkHttpClient()

val body = RequestBody.create("", MediaType.parse("text/plain"));
val request = Request.Builder()
  .url("https://api.example.com/users")
  .method("GET", null)
  .build();
val response = client.newCall(request).execute())"},
    {"java-unirest", "java-unirest", kJsonPost, "{}",
     R"(HttpResponse<String> response = Unirest.post("https://api.example.com/users")
  .header("Content-Type", "application/json")
  .body("{\"name\":\"Ada\"}")
  .asString();)"},
    {"go-http", "go-http", kJsonPost, "{}",
     R"(package main

import (
  "fmt"
  "io"
  "net/http"
  "strings"
)

func main() {
  payload := strings.NewReader("{\"name\":\"Ada\"}")
  req, _ := http.NewRequest("POST", "https://api.example.com/users", payload)
  req.Header.Add("Content-Type", "application/json")
  res, _ := http.DefaultClient.Do(req)
  defer res.Body.Close()
  body, _ := io.ReadAll(res.Body)
  fmt.Println(string(body))
})"},
    {"go-http at indentCount 0 keeps two spaces", "go-http", kPlainGet, R"({"indentCount":0})",
     R"(package main

import (
  "fmt"
  "io"
  "net/http"
  "strings"
)

func main() {
  payload := strings.NewReader("")
  req, _ := http.NewRequest("GET", "https://api.example.com/users", payload)
  res, _ := http.DefaultClient.Do(req)
  defer res.Body.Close()
  body, _ := io.ReadAll(res.Body)
  fmt.Println(string(body))
})"},
    {"rust-reqwest", "rust-reqwest", kJsonPost, "{}",
     R"(#[tokio::main]
async fn main() -> Result<(), Box<dyn std::error::Error>> {
    let client = reqwest::Client::new();
    let response = client
        .post("https://api.example.com/users")
        .header("Content-Type", "application/json")
        .body("{\"name\":\"Ada\"}")
        .send()
        .await?;
    println!("{}", response.text().await?);
    Ok(())
})"},
    {"rust-reqwest OPTIONS has no shorthand", "rust-reqwest", R"({"method":"OPTIONS","url":"https://x.test/"})", "{}",
     R"(#[tokio::main]
async fn main() -> Result<(), Box<dyn std::error::Error>> {
    let client = reqwest::Client::new();
    let response = client
        .request(reqwest::Method::from_bytes("OPTIONS".as_bytes())?, "https://x.test/")
        .send()
        .await?;
    println!("{}", response.text().await?);
    Ok(())
})"},
    {"c-libcurl sends headers", "c-libcurl", kJsonPost, "{}",
     R"(CURL *curl = curl_easy_init();
if(curl) {
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "POST");
  curl_easy_setopt(curl, CURLOPT_URL, "https://api.example.com/users");
  struct curl_slist *headers = NULL;
  headers = curl_slist_append(headers, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{\"name\":\"Ada\"}");
  curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
})"},
    {"c-libcurl HEAD", "c-libcurl", R"({"method":"HEAD","url":"https://x.test/"})", "{}",
     R"(CURL *curl = curl_easy_init();
if(curl) {
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_URL, "https://x.test/");
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
})"},
    {"swift-urlsession timeout in seconds", "swift-urlsession", kJsonPost, R"({"requestTimeout":2500})",
     R"(var request = URLRequest(url: URL(string: "https://api.example.com/users")!, timeoutInterval: 2.5)
request.httpMethod = "POST"
request.addValue("application/json", forHTTPHeaderField: "Content-Type")
request.httpBody = "{\"name\":\"Ada\"}".data(using: .utf8)
let (data, _) = try await URLSession.shared.data(for: request)
print(String(data: data, encoding: .utf8) ?? ""))"},
    {"swift-urlsession default timeout", "swift-urlsession", kPlainGet, "{}",
     R"(var request = URLRequest(url: URL(string: "https://api.example.com/users")!, timeoutInterval: 60)
request.httpMethod = "GET"
let (data, _) = try await URLSession.shared.data(for: request)
print(String(data: data, encoding: .utf8) ?? ""))"},
    {"objc-nsurlsession", "objc-nsurlsession", kJsonPost, "{}",
     R"(NSURL *url = [NSURL URLWithString:@"https://api.example.com/users"];
NSMutableURLRequest *request = [NSMutableURLRequest requestWithURL:url];
[request setHTTPMethod:@"POST"];
[request setValue:@"application/json" forHTTPHeaderField:@"Content-Type"];
[request setHTTPBody:[@"{\"name\":\"Ada\"}" dataUsingEncoding:NSUTF8StringEncoding]];
[[[NSURLSession sharedSession] dataTaskWithRequest:request completionHandler:^(NSData *data, NSURLResponse *response, NSError *error) {
  NSLog(@"%@", [[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding]);
}] resume];)"},
    {"ocaml-cohttp sends headers and body", "ocaml-cohttp", kJsonPost, "{}",
     R"(open Lwt
open Cohttp
open Cohttp_lwt_unix
let () =
  let body = "{\"name\":\"Ada\"}" in
  let headers = Header.of_list [("Content-Type", "application/json")] in
  Client.call ~headers ~body:(Cohttp_lwt.Body.of_string body) `POST (Uri.of_string "https://api.example.com/users")
  >>= (fun (_resp, body) -> Cohttp_lwt.Body.to_string body)
  >|= print_endline
  |> Lwt_main.run)"},
    {"php-curl follows redirects only when asked", "php-curl", kJsonPost, R"({"requestTimeout":700})",
     R"(<?php
$curl = curl_init();
curl_setopt_array($curl, [
  CURLOPT_URL => "https://api.example.com/users",
  CURLOPT_RETURNTRANSFER => true,
  CURLOPT_CUSTOMREQUEST => "POST",
  CURLOPT_HTTPHEADER => [
    "Content-Type: application/json"
  ],
  CURLOPT_POSTFIELDS => "{\"name\":\"Ada\"}",
  CURLOPT_FOLLOWLOCATION => true,
  CURLOPT_TIMEOUT_MS => 700,
]);
$response = curl_exec($curl);
curl_close($curl);
echo $response;)"},
    {"php-curl without redirects", "php-curl", kPlainGet, R"({"followRedirect":false})",
     R"(<?php
$curl = curl_init();
curl_setopt_array($curl, [
  CURLOPT_URL => "https://api.example.com/users",
  CURLOPT_RETURNTRANSFER => true,
  CURLOPT_CUSTOMREQUEST => "GET",
  CURLOPT_FOLLOWLOCATION => false,
]);
$response = curl_exec($curl);
curl_close($curl);
echo $response;)"},
    {"php-guzzle", "php-guzzle", kJsonPost, "{}",
     R"(<?php
$client = new \GuzzleHttp\Client();
$response = $client->request("POST", "https://api.example.com/users", [
  'headers' => [
    "Content-Type" => "application/json"
  ],
  'body' => "{\"name\":\"Ada\"}",
]);
echo $response->getBody();)"},
    {"php-httprequest2 without headers or body", "php-httprequest2", kPlainGet, "{}",
     "<?php\n$request = new HTTP_Request2();\n$request->setUrl(\"https://api.example.com/users\");\n"
     "$request->setMethod(\"GET\");\n\n\necho $request->send()->getBody();"},
    {"php-peclhttp adds headers one by one", "php-peclhttp",
     R"({"method":"POST","url":"https://x.test/","headers":[{"key":"A","value":"1","enabled":true},
        {"key":"B","value":"2","enabled":true}],"body":{"mode":"raw","raw":"x"}})",
     "{}",
     R"(<?php
$client = new http\Client;
$request = new http\Client\Request("POST", "https://x.test/");
$request->addHeaders(["A" => "1"]);
$request->addHeaders(["B" => "2"]);
$request->getBody()->append("x");
$client->enqueue($request)->send();
echo $client->getResponse()->getBody();)"},
    {"php-curl posts form rows as multipart with the files' content", "php-curl", kForm, "{}",
     R"(<?php
$curl = curl_init();
curl_setopt_array($curl, [
  CURLOPT_URL => "https://api.example.com/form",
  CURLOPT_RETURNTRANSFER => true,
  CURLOPT_CUSTOMREQUEST => "POST",
  CURLOPT_HTTPHEADER => [
    "Content-Type: multipart/form-data"
  ],
  CURLOPT_POSTFIELDS => [
    "name" => "Ada",
    "doc" => new CURLFile("/tmp/a.txt", null, "a.txt")
  ],
  CURLOPT_FOLLOWLOCATION => true,
]);
$response = curl_exec($curl);
curl_close($curl);
echo $response;)"},
    {"php-curl posts urlencoded rows", "php-curl", kUrlencoded, R"({"followRedirect":false})",
     R"(<?php
$curl = curl_init();
curl_setopt_array($curl, [
  CURLOPT_URL => "https://api.example.com/form",
  CURLOPT_RETURNTRANSFER => true,
  CURLOPT_CUSTOMREQUEST => "POST",
  CURLOPT_POSTFIELDS => http_build_query([
    "a b" => "x y",
    "c" => "&"
  ]),
  CURLOPT_FOLLOWLOCATION => false,
]);
$response = curl_exec($curl);
curl_close($curl);
echo $response;)"},
    {"c-libcurl builds a MIME post", "c-libcurl", kForm, "{}",
     R"(CURL *curl = curl_easy_init();
if(curl) {
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "POST");
  curl_easy_setopt(curl, CURLOPT_URL, "https://api.example.com/form");
  struct curl_slist *headers = NULL;
  headers = curl_slist_append(headers, "Content-Type: multipart/form-data");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_mime *mime = curl_mime_init(curl);
  curl_mimepart *part;
  part = curl_mime_addpart(mime);
  curl_mime_name(part, "name");
  curl_mime_data(part, "Ada", CURL_ZERO_TERMINATED);
  part = curl_mime_addpart(mime);
  curl_mime_name(part, "doc");
  curl_mime_filedata(part, "/tmp/a.txt");
  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  curl_easy_perform(curl);
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
})"},
    {"c-libcurl posts urlencoded rows", "c-libcurl", kUrlencoded, "{}",
     R"(CURL *curl = curl_easy_init();
if(curl) {
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "POST");
  curl_easy_setopt(curl, CURLOPT_URL, "https://api.example.com/form");
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "a+b=x+y&c=%26");
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
})"},
};

// Several rows pin method-specific output. Rust's OPTIONS has no shorthand call and goes through
// Method::from_bytes. c-libcurl's HEAD sets CURLOPT_NOBODY and no CUSTOMREQUEST. csharp-httpclient
// puts Content-Type on the content rather than on the request headers. A DELETE with no body adds
// its header through TryAddWithoutValidation. The kotlin-okhttp GET still declares an empty
// text/plain body, but passes null to method.
TEST(CompiledTargets, RenderTheirTable) {
  // In the form rows, both targets keep the boundary-less Content-Type exactly as typed. php-curl
  // sends a file row as CURLFile(filePath, null, fileName), and c-libcurl sends it as a MIME part
  // through curl_mime_filedata with the path. The php-httprequest2 row is written as a joined
  // string because its expected text holds two empty lines where the header and body blocks would
  // go.
  for (const SnippetCase& c : kCases) expectRendered(c);
}

}  // namespace
}  // namespace vexlo::test
