window.onload = function() {
  var options = {
  "swaggerDoc": {"openapi": "3.1.0", "info": {"title": "Embedded"}, "paths": {"/a": {"put": {"requestBody": {"content":
    {"application/vnd.api+json": {"examples": {"one": {"value": {"k": [1, 2]}}}}}}}}}},
  "customOptions": {}
};
};
