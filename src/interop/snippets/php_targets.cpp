// PHP targets: the curl extension, Guzzle, HTTP_Request2 and pecl_http. Strings are written with
// phpQuote: PHP's double quotes would otherwise interpolate "$name" found in a body.
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {

Block phpCurl(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"<?php"}, Line{"$curl = curl_init();"}, Line{"curl_setopt_array($curl, ["}};
  add(out, "  CURLOPT_URL => " + phpQuote(r.url) + ",");
  add(out, "  CURLOPT_RETURNTRANSFER => true,");
  add(out, "  CURLOPT_CUSTOMREQUEST => " + phpQuote(r.method) + ",");
  if (!r.headers.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.headers) rows.push_back(Block{Line{"    " + phpQuote(key + ": " + value)}});
    add(out, "  CURLOPT_HTTPHEADER => [");
    append(out, joinedWith(std::move(rows), ","));
    add(out, "  ],");
  }
  if (c.hasBody()) {
    add(out, "  CURLOPT_POSTFIELDS => " + phpQuote(c.body()) + ",");
  } else if (!r.urlencoded.empty() || !r.form.empty()) {
    // An array posts multipart form data (a CURLFile uploads the file's content); the same array
    // through http_build_query() posts a urlencoded form.
    std::vector<Block> rows;
    for (const auto& [key, value] : r.urlencoded)
      rows.push_back(Block{Line{"    " + phpQuote(key) + " => " + phpQuote(value)}});
    for (const FormRow& row : r.form) {
      // CURLFile posts the whole path as the file name unless given the name to post.
      const std::string path = row.value.empty() ? "/path/to/file" : row.value;
      rows.push_back(
          Block{Line{"    " + phpQuote(row.key) + " => " +
                     (row.isFile ? "new CURLFile(" + phpQuote(path) + ", null, " + phpQuote(baseName(path)) + ")"
                                 : phpQuote(row.value))}});
    }
    add(out, r.form.empty() ? "  CURLOPT_POSTFIELDS => http_build_query([" : "  CURLOPT_POSTFIELDS => [");
    append(out, joinedWith(std::move(rows), ","));
    add(out, r.form.empty() ? "  ])," : "  ],");
  }
  // The extension does not follow redirects unless told to, so both choices are written out.
  add(out, std::string("  CURLOPT_FOLLOWLOCATION => ") + (c.settings.followRedirect ? "true" : "false") + ",");
  if (c.settings.requestTimeout > 0)
    add(out, "  CURLOPT_TIMEOUT_MS => " + std::to_string(c.settings.requestTimeout) + ",");
  add(out, "]);");
  add(out, "$response = curl_exec($curl);");
  add(out, "curl_close($curl);");
  add(out, "echo $response;");
  return out;
}

Block phpGuzzle(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"<?php"}, Line{"$client = new \\GuzzleHttp\\Client();"}};
  add(out, "$response = $client->request(" + phpQuote(r.method) + ", " + phpQuote(r.url) + ", [");
  if (!r.headers.empty()) {
    std::vector<Block> rows;
    for (const auto& [key, value] : r.headers)
      rows.push_back(Block{Line{"    " + phpQuote(key) + " => " + phpQuote(value)}});
    add(out, "  'headers' => [");
    append(out, joinedWith(std::move(rows), ","));
    add(out, "  ],");
  }
  if (c.hasBody()) add(out, "  'body' => " + phpQuote(c.body()) + ",");
  add(out, "]);");
  add(out, "echo $response->getBody();");
  return out;
}

Block phpHttpRequest2(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"<?php"}, Line{"$request = new HTTP_Request2();"}};
  add(out, "$request->setUrl(" + phpQuote(r.url) + ");");
  add(out, "$request->setMethod(" + phpQuote(r.method) + ");");
  if (r.headers.empty()) add(out, "");
  for (const auto& [key, value] : r.headers)
    add(out, "$request->setHeader(" + phpQuote(key) + ", " + phpQuote(value) + ");");
  add(out, c.hasBody() ? "$request->setBody(" + phpQuote(c.body()) + ");" : "");
  add(out, "echo $request->send()->getBody();");
  return out;
}

Block phpPeclHttp(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"<?php"}, Line{"$client = new http\\Client;"}};
  add(out, "$request = new http\\Client\\Request(" + phpQuote(r.method) + ", " + phpQuote(r.url) + ");");
  if (r.headers.empty()) add(out, "");
  for (const auto& [key, value] : r.headers)
    // setHeaders() replaces every header set before; addHeaders() keeps them.
    add(out, "$request->addHeaders([" + phpQuote(key) + " => " + phpQuote(value) + "]);");
  add(out, c.hasBody() ? "$request->getBody()->append(" + phpQuote(c.body()) + ");" : "");
  add(out, "$client->enqueue($request)->send();");
  add(out, "echo $client->getResponse()->getBody();");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
