// vexlo_interop: conversions between Vexlo's records and outside formats (Postman, OpenAPI, cURL,
// snippets), one folder per format. This file only anchors the library until the first one lands.
