// .NET targets: C# HttpClient and RestSharp, and PowerShell's Invoke-RestMethod.
#include "core/text/ascii.h"
#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets::gen {

// Builds an HttpRequestMessage and sends it through SendAsync. When a raw body is present,
// Content-Type is moved off the request headers and set on the content.
Block csharpHttpClient(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"var client = new HttpClient();"}};
  add(out, "var request = new HttpRequestMessage(HttpMethod." + capitalizedMethod(r.method) + ", " + jsonQuote(r.url) +
               ");");
  // Content-Type belongs to the content: on the request's headers it is refused without a word
  // and StringContent's text/plain goes out instead.
  const std::optional<std::string> contentType = c.hasBody() ? headerValue(r, "Content-Type") : std::nullopt;
  // A Content-Type header is skipped here only when a body exists to carry it. Without a body it
  // stays among the request headers.
  for (const auto& [key, value] : r.headers) {
    if (contentType && core::text::equalsIgnoringAsciiCase(key, "Content-Type")) continue;
    add(out, "request.Headers.TryAddWithoutValidation(" + jsonQuote(key) + ", " + jsonQuote(value) + ");");
  }
  if (c.hasBody()) {
    // The body becomes one quoted literal, so its line breaks appear as \n escapes rather than raw
    // breaks.
    add(out, "request.Content = new StringContent(" + jsonQuote(c.body()) + ");");
    // The header's value is parsed into the content's ContentType, replacing the text/plain that
    // StringContent sets.
    if (contentType)
      add(out, "request.Content.Headers.ContentType = System.Net.Http.Headers.MediaTypeHeaderValue.Parse(" +
                   jsonQuote(*contentType) + ");");
  }
  add(out, "var response = await client.SendAsync(request);");
  add(out, "Console.WriteLine(await response.Content.ReadAsStringAsync());");
  return out;
}

Block csharpRestSharp(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"var client = new RestClient(" + jsonQuote(r.url) + ");"}};
  // The empty resource path leaves the request on the client's base URL, which already holds the
  // full URL.
  add(out, "var request = new RestRequest(" + jsonQuote("") + ", Method." + capitalizedMethod(r.method) + ");");
  // Every header is added as it is, Content-Type included. The body call below passes its own
  // content type.
  for (const auto& [key, value] : r.headers)
    add(out, "request.AddHeader(" + jsonQuote(key) + ", " + jsonQuote(value) + ");");
  // RestSharp sends the string body with the content type given here, whatever the headers say.
  if (c.hasBody()) {
    const std::optional<std::string> contentType = headerValue(r, "Content-Type");
    // With no Content-Type header the body goes out as ContentType.Plain.
    add(out, "request.AddStringBody(" + jsonQuote(c.body()) + ", " +
                 (contentType ? jsonQuote(*contentType) : std::string("ContentType.Plain")) + ");");
  }
  add(out, "var response = await client.ExecuteAsync(request);");
  add(out, "Console.WriteLine(response.Content);");
  return out;
}

Block powershellRestMethod(const Context& c) {
  const SnippetRequest& r = c.request;
  Block out{Line{"$headers = @{"}};
  // Each header becomes one hashtable entry. An empty header list still gives the empty table that
  // -Headers receives.
  for (const auto& [key, value] : r.headers) add(out, "  " + powershellQuote(key) + " = " + powershellQuote(value));
  add(out, "}");
  // The method is passed quoted as well, e.g. "POST". -Body appears only for a non-empty raw body.
  add(out, "$response = Invoke-RestMethod -Uri " + powershellQuote(r.url) + " -Method " + powershellQuote(r.method) +
               " -Headers $headers" + (c.hasBody() ? " -Body " + powershellQuote(c.body()) : std::string()));
  add(out, "$response");
  return out;
}

}  // namespace vexlo::interop::snippets::gen
