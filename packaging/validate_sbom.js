// Validates CycloneDX JSON documents, strictly, against the CycloneDX
// schema of the version each document names, with the CycloneDX project's
// own library:
//   node validate_sbom.js FILE...
// Exits 1, naming what is wrong, when one is not valid.
'use strict'
const fs = require('fs')
const { Validation } = require('@cyclonedx/cyclonedx-library')

async function main (files) {
  let failed = false
  for (const file of files) {
    const text = fs.readFileSync(file, 'utf8')
    const version = JSON.parse(text).specVersion
    let errors
    try {
      errors = await new Validation.JsonStrictValidator(version).validate(text)
    } catch (error) {
      errors = `no schema of CycloneDX ${version}: ${error.message}`
    }
    if (errors !== null) {
      console.error(`${file}: not valid CycloneDX ${version}:`)
      console.error(typeof errors === 'string' ? errors : JSON.stringify(errors, null, 2))
      failed = true
    } else {
      console.log(`${file}: valid CycloneDX ${version}`)
    }
  }
  process.exit(failed ? 1 : 0)
}

main(process.argv.slice(2))
