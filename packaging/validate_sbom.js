// Validates CycloneDX JSON documents, strictly, against the CycloneDX
// schema of the version each document names, with the CycloneDX project's
// own library; and what a scanner relies on beyond the schema: every
// package URL read by the package-url project's parser as the component's
// version, written with its version percent-encoded (a Debian version's
// "+" as %2B, as the package-url standard's example has it, where the parser
// itself writes "+") and written again by the parser to the same package;
// every licence expression a valid SPDX one (by the SPDX parser); and every
// bom-ref reachable from the document's own component through the
// dependencies:
//   node validate_sbom.js FILE...
// Exits 1, naming what is wrong, when one is not valid.
'use strict'
const fs = require('fs')
const { Validation } = require('@cyclonedx/cyclonedx-library')
const { PackageURL } = require('packageurl-js')
const parseSpdx = require('spdx-expression-parse')

// Every component of the document, nested and pedigree ones among them.
function * componentsOf (list) {
  for (const component of list || []) {
    yield component
    yield * componentsOf(component.components)
    yield * componentsOf((component.pedigree || {}).ancestors)
  }
}

// What is wrong beyond the schema, one line each.
function beyondSchema (document) {
  const wrong = []
  const all = [document.metadata.component, ...componentsOf(document.components)]
  for (const component of all) {
    if (component.purl) {
      let read, again
      try {
        read = PackageURL.fromString(component.purl)
        again = PackageURL.fromString(read.toString())
      } catch (error) {
        wrong.push(`${component.purl}: no package URL (${error.message})`)
      }
      if (read && component.version !== undefined && read.version !== component.version) {
        wrong.push(`${component.purl}: version ${read.version}, not ${component.version}`)
      }
      const written = component.purl.replace(/^[^@]*@/, '').replace(/[?#].*$/, '')
      if (read && read.version && written !== encodeURIComponent(read.version)) {
        wrong.push(`${component.purl}: version not percent-encoded as the package-url standard writes it`)
      }
      if (again && JSON.stringify(again) !== JSON.stringify(read)) {
        wrong.push(`${component.purl}: written again as another package (${read.toString()})`)
      }
    }
    for (const licence of component.licenses || []) {
      if (licence.expression) {
        try {
          parseSpdx(licence.expression)
        } catch (error) {
          wrong.push(`${licence.expression}: no SPDX expression (${error.message})`)
        }
      }
    }
  }
  const edges = new Map((document.dependencies || []).map(d => [d.ref, d.dependsOn || []]))
  const reached = new Set()
  const stack = [document.metadata.component['bom-ref']]
  while (stack.length > 0) {
    const ref = stack.pop()
    if (!reached.has(ref)) {
      reached.add(ref)
      stack.push(...(edges.get(ref) || []))
    }
  }
  for (const component of all) {
    if (component['bom-ref'] && !reached.has(component['bom-ref'])) {
      wrong.push(`${component['bom-ref']}: not reached from the document's component`)
    }
  }
  return wrong
}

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
    if (errors === null) {
      const wrong = beyondSchema(JSON.parse(text))
      errors = wrong.length > 0 ? wrong.join('\n') : null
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
