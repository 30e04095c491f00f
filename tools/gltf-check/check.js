// Validates every .glb/.gltf under the folders given (default: content/models) with the Khronos
// glTF validator; prints each file's errors and warnings and exits 1 if any file has an error.
const fs = require("fs");
const path = require("path");
const validator = require("gltf-validator");

function models(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) return models(p);
    return /\.(glb|gltf)$/.test(e.name) ? [p] : [];
  });
}

async function main() {
  const dirs = process.argv.slice(2);
  const files = (dirs.length ? dirs : ["content/models"]).flatMap(models).sort();
  let failed = 0;
  for (const file of files) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: file,
      maxIssues: 50,
    });
    const { numErrors, numWarnings, messages } = report.issues;
    for (const m of messages.filter((m) => m.severity <= 1))
      console.log(`${file}: ${m.severity === 0 ? "error" : "warning"} ${m.code} at ${m.pointer}: ${m.message}`);
    if (numErrors > 0) failed++;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
  }
  if (!files.length) {
    console.log("no models found");
    process.exit(1);
  }
  console.log(`${files.length} models, ${failed} with errors`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
