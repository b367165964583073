// Real documents (tests/fixtures/openapi, see its README for where they come from): OpenAPI 3.0
// and 3.1, Swagger 2.0, JSON and YAML, and request bodies whose schemas refer to themselves.
#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

#include "interop/openapi/api_document.h"
#include "interop/openapi/openapi_import.h"
#include "support/test_env.h"

namespace vexlo::interop::openapi {
namespace {

using namespace core::records;

// Reads a fixture and runs it through the same detection and conversion as a fetched body, with
// the file path as location. A failed read or detection is recorded as a test failure, and an
// empty object is converted instead so the test keeps going.
ImportResult importFixture(const char* name) {
  const QString path = test::fixturePath(QStringLiteral("openapi/") + QLatin1String(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  const QByteArray bytes = file.readAll();
  BodyVerdict verdict = examineDocumentBody(path.toStdString(), std::string_view(bytes.constData(), bytes.size()));
  EXPECT_TRUE(verdict.document) << name << ": " << verdict.reason;
  return convertOpenApiDocument(verdict.document.value_or(core::Json::object()), "https://docs.example.test/",
                                std::nullopt, std::nullopt);
}

std::vector<std::string> folderNames(const ImportResult& result) {
  std::vector<std::string> names;
  for (const Folder& folder : result.folders) names.push_back(folder.name);
  return names;
}

// Finds a request by exact name. When none matches, it records a failure and returns a static
// default Request so callers can still read fields.
const Request& named(const ImportResult& result, const std::string& name) {
  for (const Request& request : result.requests) {
    if (request.name == name) return request;
  }
  ADD_FAILURE() << "no request " << name;
  static const Request none;
  return none;
}

// The expanded petstore has no tags, so all four requests land in Default. With no security
// schemes, the auth is none.
TEST(RealDocuments, PetstoreExpandedOpenApi30) {
  const ImportResult result = importFixture("petstore-expanded.json");
  EXPECT_EQ(result.requestCount, 4);
  EXPECT_EQ(folderNames(result), std::vector<std::string>{"Default"});
  EXPECT_EQ(result.collection.name, "Swagger Petstore");
  EXPECT_EQ(result.collection.auth.type, "none");
  EXPECT_EQ(result.collection.variables.at(0).value, "http://petstore.swagger.io/api");
  // Query parameters without defaults still appear: the tags array gives an empty value and the
  // integer limit gives "0".
  EXPECT_EQ(named(result, "findPets").url, "{{baseUrl}}/pets?tags=&limit=0");
  EXPECT_EQ(named(result, "find pet by id").url, "{{baseUrl}}/pets/{{id}}");
  // Schema properties without examples give empty strings in the body sample.
  EXPECT_EQ(named(result, "addPet").body.raw, "{\n  \"name\": \"\",\n  \"tag\": \"\"\n}");
}

TEST(RealDocuments, PetstoreSwagger20AndItsOpenApi31YamlTwin) {
  const ImportResult swagger = importFixture("petstore-swagger2.json");
  EXPECT_EQ(swagger.requestCount, 20);
  EXPECT_EQ(folderNames(swagger), (std::vector<std::string>{"pet", "store", "user"}));
  EXPECT_EQ(swagger.collection.variables.at(0).value, "http://petstore.swagger.io/v2");
  // petstore_auth (OAuth 2) comes first but has no form here; api_key decides.
  EXPECT_EQ(swagger.collection.auth.type, "apikey");
  EXPECT_EQ(swagger.collection.auth.apiKeyName, OptString("api_key"));
  EXPECT_EQ(swagger.collection.auth.apiKeyIn, OptString("header"));
  // Login's query parameters have no defaults, so both values are empty.
  EXPECT_EQ(named(swagger, "Logs user into the system").url, "{{baseUrl}}/user/login?username=&password=");
  // The api_key header parameter becomes the first header row.
  EXPECT_EQ(named(swagger, "Deletes a pet").headers.at(0).key, "api_key");
  EXPECT_EQ(named(swagger, "Deletes a pet").url, "{{baseUrl}}/pet/{{petId}}");
  // The order body's shipDate sample uses a fixed date-time value, so the text can be matched
  // exactly.
  EXPECT_NE(named(swagger, "Place an order for a pet").body.raw->find("\"shipDate\": \"2026-01-01T00:00:00.000Z\""),
            std::string::npos);

  // The same API written as OpenAPI 3.1 in YAML imports to the same requests.
  const ImportResult yaml = importFixture("petstore-3.1.yaml");
  // The two versions are compared request by request, so they must come out in the same order, not
  // just the same set.
  ASSERT_EQ(yaml.requests.size(), swagger.requests.size());
  EXPECT_EQ(folderNames(yaml), folderNames(swagger));
  EXPECT_EQ(yaml.collection.auth, swagger.collection.auth);
  for (std::size_t i = 0; i < yaml.requests.size(); ++i) {
    EXPECT_EQ(yaml.requests[i].method, swagger.requests[i].method) << i;
    EXPECT_EQ(yaml.requests[i].name, swagger.requests[i].name) << i;
    EXPECT_EQ(yaml.requests[i].url, swagger.requests[i].url) << i;
    EXPECT_EQ(yaml.requests[i].body, swagger.requests[i].body) << yaml.requests[i].name;
  }
}

TEST(RealDocuments, CircularRequestBodies) {
  const ImportResult result = importFixture("circular-request-bodies.json");
  ASSERT_EQ(result.requestCount, 4);
  // Direct self-references end as empty objects, and an array of the same type holds one empty
  // object.
  EXPECT_EQ(result.requests[0].body.raw,
            "{\n  \"id\": \"\",\n  \"name\": \"\",\n  \"parent\": {},\n  \"children\": [\n    {}\n  ]\n}");
  // An indirect cycle through employer stops at ceo as an empty object after one nested level.
  EXPECT_EQ(result.requests[1].body.raw,
            "{\n  \"name\": \"\",\n  \"employer\": {\n    \"name\": \"\",\n    \"ceo\": {}\n  }\n}");
}

}  // namespace
}  // namespace vexlo::interop::openapi
