// Validates CycloneDX JSON documents against the schema of their spec
// version, strictly, with the CycloneDX project's own library:
//   node validate_sbom.js FILE...
// Exits 1, naming what is wrong, when one is not valid.
'use strict'
const fs = require('fs')
const { Spec, Validation } = require('@cyclonedx/cyclonedx-library')

async function main (files) {
  let failed = false
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8')
    const version = JSON.parse(text).specVersion
    const spec = Object.values(Spec.Version).find(v => v === version)
    if (spec === undefined) {
      console.error(`${file}: no CycloneDX spec version ${version}`)
      failed = true
      continue
    }
    const errors = await new Validation.JsonStrictValidator(spec).validate(text)
    if (errors !== null) {
      console.error(`${file}: not valid CycloneDX ${version}:`)
      console.error(JSON.stringify(errors, null, 2))
      failed = true
    } else {
      console.log(`${file}: valid CycloneDX ${version}`)
    }
  }
  process.exit(failed ? 1 : 0)
}

main(process.argv.slice(2))
