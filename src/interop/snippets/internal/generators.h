// The generator of each snippet target, grouped by family in one source file per family.
#pragma once

#include "interop/snippets/internal/render.h"

namespace vexlo::interop::snippets::gen {

// shell_targets.cpp
Block curl(const Context& c);
// Like every generator declared here, takes the Context of one request and returns its snippet as
// a Block of lines.
Block shellWget(const Context& c);
Block shellHttpie(const Context& c);
Block postmanCli(const Context& c);
// javascript_targets.cpp
Block javascriptFetch(const Context& c);
// Sends from a browser: file rows come from a file input rather than being read from disk.
Block javascriptXhr(const Context& c);
// Writes a settings object for $.ajax, laid out with the context's indent unit.
Block javascriptJquery(const Context& c);
// nodejs_targets.cpp
Block nodejsAxios(const Context& c);
Block nodejsNative(const Context& c);
Block nodejsRequest(const Context& c);
Block nodejsUnirest(const Context& c);
// python_targets.cpp
Block pythonRequests(const Context& c);
Block pythonHttpClient(const Context& c);
// dart_targets.cpp
Block dartDio(const Context& c);
Block dartHttp(const Context& c);
// jvm_targets.cpp
Block javaOkHttp(const Context& c);
Block kotlinOkHttp(const Context& c);
Block javaUnirest(const Context& c);
// dotnet_targets.cpp
Block csharpHttpClient(const Context& c);
// Passes the body's content type to AddStringBody, falling back to plain text.
Block csharpRestSharp(const Context& c);
// Builds a header hashtable followed by a single Invoke-RestMethod call.
Block powershellRestMethod(const Context& c);
// php_targets.cpp
Block phpCurl(const Context& c);
Block phpGuzzle(const Context& c);
Block phpHttpRequest2(const Context& c);
Block phpPeclHttp(const Context& c);
// native_targets.cpp
Block goHttp(const Context& c);
Block rustReqwest(const Context& c);
Block cLibcurl(const Context& c);
Block swiftUrlSession(const Context& c);
Block objcNsUrlSession(const Context& c);
Block ocamlCohttp(const Context& c);
// scripting_targets.cpp
Block rubyNetHttp(const Context& c);
Block rHttr(const Context& c);
Block rRcurl(const Context& c);
// http_message.cpp
Block httpMessage(const Context& c);

}  // namespace vexlo::interop::snippets::gen
