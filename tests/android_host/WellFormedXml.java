import java.io.File;
import javax.xml.parsers.DocumentBuilderFactory;

/**
 * Parses each named XML file (the manifest, the resources) and fails on the first that is not
 * well-formed, naming it and the place, as aapt2 would refuse it. Exit status 1 then, else 0.
 *
 *   java WellFormedXml.java FILE...
 */
public final class WellFormedXml {
    private WellFormedXml() {}

    public static void main(String[] files) throws Exception {
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setNamespaceAware(true);
        factory.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
        for (String file : files) {
            try {
                factory.newDocumentBuilder().parse(new File(file));
            } catch (org.xml.sax.SAXException e) {
                System.err.println(file + ": not well-formed XML: " + e.getMessage());
                System.exit(1);
            }
        }
    }
}
