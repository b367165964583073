// Compiled-language targets: Go, Rust, C with libcurl, Swift, Objective-C and OCaml.
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {

// The Go program always wraps a strings.Reader around the body, using an empty string when there
// is none, so NewRequest never gets a nil body. Errors are discarded with _ to keep the snippet
// short.
Block goHttp(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"package main"}, Line{""}, Line{"import ("}};
  // All four packages are used by the main function emitted below. Go rejects unused imports, so
  // removing one of those calls means removing its import here too.
  for (const char* package : {"fmt", "io", "net/http", "strings"}) add(out, "  " + jsonQuote(package));
  add(out, ")");
  add(out, "");
  add(out, "func main() {");
  add(out, "  payload := strings.NewReader(" + jsonQuote(c.hasBody() ? c.body() : "") + ")");
  add(out, "  req, _ := http.NewRequest(" + jsonQuote(r.method) + ", " + jsonQuote(r.url) + ", payload)");
  for (const auto& [key, value] : r.headers)
    add(out, "  req.Header.Add(" + jsonQuote(key) + ", " + jsonQuote(value) + ")");
  add(out, "  res, _ := http.DefaultClient.Do(req)");
  add(out, "  defer res.Body.Close()");
  add(out, "  body, _ := io.ReadAll(res.Body)");
  add(out, "  fmt.Println(string(body))");
  add(out, "}");
  return out;
}

Block rustReqwest(const Context& c) {
  const SnippetRequest& r = c.request;
  // The ? operators emitted below need main to return a Result, and the awaits need the tokio
  // runtime attribute.
  Block out{Line{"#[tokio::main]"}, Line{"async fn main() -> Result<(), Box<dyn std::error::Error>> {"}};
  add(out, "    let client = reqwest::Client::new();");
  add(out, "    let response = client");
  // reqwest's Client has a shorthand for most methods but none for OPTIONS.
  const std::string m = lowerMethod(r.method);
  // The method is compared after lowercasing, so "GET" and "Get" both use the shorthand. OPTIONS
  // or a custom verb such as "PURGE" goes through Method::from_bytes, and its ? returns the error
  // if the method name is invalid.
  if (m == "get" || m == "post" || m == "put" || m == "patch" || m == "delete" || m == "head")
    add(out, "        ." + m + "(" + rustQuote(r.url) + ")");
  else
    add(out, "        .request(reqwest::Method::from_bytes(" + rustQuote(r.method) + ".as_bytes())?, " +
                 rustQuote(r.url) + ")");
  for (const auto& [key, value] : r.headers)
    add(out, "        .header(" + rustQuote(key) + ", " + rustQuote(value) + ")");
  if (c.hasBody()) add(out, "        .body(" + rustQuote(c.body()) + ")");
  add(out, "        .send()");
  add(out, "        .await?;");
  add(out, "    println!(" + rustQuote("{}") + ", response.text().await?);");
  add(out, "    Ok(())");
  add(out, "}");
  return out;
}

Block cLibcurl(const Context& c) {
  const SnippetRequest& r = c.request;
  // Every statement is placed inside if(curl), so nothing runs when curl_easy_init returns NULL.
  Block out{Line{"CURL *curl = curl_easy_init();"}, Line{"if(curl) {"}};
  // A custom HEAD makes libcurl wait for a body that never comes; NOBODY is its HEAD request.
  if (r.method == "HEAD")
    add(out, "  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);");
  else
    add(out, "  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, " + cQuote(r.method) + ");");
  add(out, "  curl_easy_setopt(curl, CURLOPT_URL, " + cQuote(r.url) + ");");
  if (!r.headers.empty()) {
    add(out, "  struct curl_slist *headers = NULL;");
    // "Name:" with nothing after it removes a header; "Name;" sends it empty.
    for (const auto& [key, value] : r.headers)
      add(out,
          "  headers = curl_slist_append(headers, " + cQuote(value.empty() ? key + ";" : key + ": " + value) + ");");
    add(out, "  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);");
  }
  const bool mime = !c.hasBody() && r.urlencoded.empty() && !r.form.empty();
  if (c.hasBody()) {
    add(out, "  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, " + cQuote(c.body()) + ");");
  } else if (!r.urlencoded.empty()) {
    // libcurl posts POSTFIELDS as a urlencoded form.
    add(out, "  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, " + cQuote(formUrlencoded(r.urlencoded)) + ");");
  } else if (mime) {
    add(out, "  curl_mime *mime = curl_mime_init(curl);");
    add(out, "  curl_mimepart *part;");
    for (const FormRow& row : r.form) {
      add(out, "  part = curl_mime_addpart(mime);");
      add(out, "  curl_mime_name(part, " + cQuote(row.key) + ");");
      // A file row with no path gets a placeholder path, so the generated call still has an
      // argument.
      if (row.isFile)
        add(out, "  curl_mime_filedata(part, " + cQuote(row.value.empty() ? "/path/to/file" : row.value) + ");");
      else
        add(out, "  curl_mime_data(part, " + cQuote(row.value) + ", CURL_ZERO_TERMINATED);");
    }
    add(out, "  curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);");
  }
  // The frees come after curl_easy_perform because the mime structure and the header list must
  // stay alive for the whole transfer.
  add(out, "  curl_easy_perform(curl);");
  if (mime) add(out, "  curl_mime_free(mime);");
  if (!r.headers.empty()) add(out, "  curl_slist_free_all(headers);");
  add(out, "  curl_easy_cleanup(curl);");
  add(out, "}");
  return out;
}

Block swiftUrlSession(const Context& c) {
  const SnippetRequest& r = c.request;
  // A positive timeout setting is converted by secondsText. Zero or a negative value writes 60
  // instead.
  const std::string timeout = c.settings.requestTimeout > 0 ? secondsText(c.settings.requestTimeout) : "60";
  Block out{
      Line{"var request = URLRequest(url: URL(string: " + swiftQuote(r.url) + ")!, timeoutInterval: " + timeout + ")"}};
  add(out, "request.httpMethod = " + swiftQuote(r.method));
  for (const auto& [key, value] : r.headers)
    add(out, "request.addValue(" + swiftQuote(value) + ", forHTTPHeaderField: " + swiftQuote(key) + ")");
  if (c.hasBody()) add(out, "request.httpBody = " + swiftQuote(c.body()) + ".data(using: .utf8)");
  add(out, "let (data, _) = try await URLSession.shared.data(for: request)");
  add(out, "print(String(data: data, encoding: .utf8) ?? " + swiftQuote("") + ")");
  return out;
}

Block objcNsUrlSession(const Context& c) {
  const SnippetRequest& r = c.request;
  // Each string is C-quoted and then prefixed with @, which makes it an NSString literal.
  Block out{Line{"NSURL *url = [NSURL URLWithString:@" + cQuote(r.url) + "];"}};
  add(out, "NSMutableURLRequest *request = [NSMutableURLRequest requestWithURL:url];");
  add(out, "[request setHTTPMethod:@" + cQuote(r.method) + "];");
  for (const auto& [key, value] : r.headers)
    add(out, "[request setValue:@" + cQuote(value) + " forHTTPHeaderField:@" + cQuote(key) + "];");
  if (c.hasBody())
    add(out, "[request setHTTPBody:[@" + cQuote(c.body()) + " dataUsingEncoding:NSUTF8StringEncoding]];");
  add(out,
      "[[[NSURLSession sharedSession] dataTaskWithRequest:request completionHandler:^(NSData *data, NSURLResponse "
      "*response, NSError *error) {");
  // The body is passed as an argument to a fixed "%@" format, so any % in the response is not read
  // as a format directive.
  add(out, "  NSLog(@" + cQuote("%@") + ", [[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding]);");
  add(out, "}] resume];");
  return out;
}

Block ocamlCohttp(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"open Lwt"}, Line{"open Cohttp"}, Line{"open Cohttp_lwt_unix"}, Line{"let () ="}};
  // The body is always bound and passed to Client.call, as an empty string when there is none.
  add(out, "  let body = " + ocamlQuote(c.hasBody() ? c.body() : "") + " in");
  // The headers and the body go with the call, and the callback is closed by parentheses so that
  // Lwt_main.run applies to the whole chain rather than inside the callback.
  std::string call = "  Client.call";
  // Headers become an OCaml list whose entries are separated by "; ". Two headers give [("A",
  // "1"); ("B", "2")]. The ~headers argument is added only when the list exists.
  if (!r.headers.empty()) {
    std::string list;
    for (const auto& [key, value] : r.headers)
      list += (list.empty() ? "" : "; ") + std::string("(") + ocamlQuote(key) + ", " + ocamlQuote(value) + ")";
    add(out, "  let headers = Header.of_list [" + list + "] in");
    call += " ~headers";
  }
  add(out,
      call + " ~body:(Cohttp_lwt.Body.of_string body) `" + r.method + " (Uri.of_string " + ocamlQuote(r.url) + ")");
  add(out, "  >>= (fun (_resp, body) -> Cohttp_lwt.Body.to_string body)");
  add(out, "  >|= print_endline");
  add(out, "  |> Lwt_main.run");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
