// Checks HAR files against the HAR 1.2 schema with har-validator.
// Usage: node check.js FILE...   Exit status 0 when every file is valid;
// otherwise the schema's complaints are printed and the status is 1.
"use strict";
const fs = require("fs");
const validate = require("har-validator");

(async () => {
  let failed = false;
  for (const file of process.argv.slice(2)) {
    try {
      await validate.har(JSON.parse(fs.readFileSync(file, "utf8")));
      console.log("valid: " + file);
    } catch (error) {
      failed = true;
      console.log("invalid: " + file + ": " + (error.errors ? JSON.stringify(error.errors) : error.message));
    }
  }
  process.exit(failed ? 1 : 0);
})();
