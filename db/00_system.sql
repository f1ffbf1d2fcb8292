/* System objects: shared domains, schema version, access history and the
   application profiles of login names. */

/* 'T'/'F' flags. NULL stays allowed for optional flags; a CHECK only fails on
   FALSE, so the domain does not need to say so. One-character strings are
   VARCHAR, not CHAR: over a UTF8 attachment a CHAR(1) arrives blank-padded to
   four bytes, and every client comparison with 'T' would have to trim it. */
CREATE DOMAIN D_ANO_NE AS VARCHAR(1) CHECK (VALUE IN ('T', 'F'));
CREATE DOMAIN D_FLAGDEL AS VARCHAR(1) DEFAULT 'F' NOT NULL CHECK (VALUE IN ('T', 'F'));
CREATE DOMAIN D_POZNAMKA AS BLOB SUB_TYPE TEXT SEGMENT SIZE 80;

/* One generic exception; triggers raise it with their own text. */
CREATE EXCEPTION E_KVORO 'Operaci nelze provést.';


/* Schema version: the client refuses a database whose version is lower than
   its own, and the upgrade never copies this relation. SCHEMA_REVISION counts
   the schema changes within one version (kSchemaRevision of the client). */
CREATE TABLE ALL_VERSION_INFO (
  ID                INTEGER NOT NULL,
  APPLICATION_NAME  VARCHAR(30) NOT NULL,
  DATABASE_VERSION  INTEGER NOT NULL,
  SCHEMA_REVISION   INTEGER DEFAULT 0 NOT NULL,
  CONSTRAINT PK_ALL_VERSION_INFO PRIMARY KEY (ID),
  CONSTRAINT UNQ_ALL_VERSION_INFO_APP UNIQUE (APPLICATION_NAME)
);

INSERT INTO ALL_VERSION_INFO (ID, APPLICATION_NAME, DATABASE_VERSION, SCHEMA_REVISION) VALUES (1, 'Kvoro', 289, 2);
COMMIT;


/* One row per successful login. The client writes the workstation and the
   program; who logged in and when are the server's, whatever the client sends,
   so that no one can write history in another's name or with another time. */
CREATE GENERATOR GEN_SK_ACCESS_HISTORY_ID;

CREATE TABLE SK_ACCESS_HISTORY (
  ID             INTEGER NOT NULL,
  NAZEVPOCITACE  VARCHAR(15),
  NAZEVPROGRAMU  VARCHAR(15),
  UZIVATEL       VARCHAR(31),
  PRAVOPRISTUPU  VARCHAR(1),
  DATUMPRISTUPU  TIMESTAMP NOT NULL,
  CONSTRAINT PK_SK_ACCESS_HISTORY PRIMARY KEY (ID)
);

CREATE DESCENDING INDEX IDX_SK_ACCESS_HISTORY_DATUM ON SK_ACCESS_HISTORY (DATUMPRISTUPU);

SET TERM ^ ;

CREATE TRIGGER SK_ACCESS_HISTORY_BI FOR SK_ACCESS_HISTORY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  /* Only the administrator's schema upgrade carries old rows over as they
     were; every other insert is a login happening now. */
  IF (CURRENT_USER IN ('SYSDBA', 'ADMINISTRATOR') AND NEW.ID IS NOT NULL
      AND NEW.UZIVATEL IS NOT NULL AND NEW.DATUMPRISTUPU IS NOT NULL) THEN
    EXIT;
  /* The key is the generator's too: a key of the user's choice could be one the
     generator is yet to give, and every later login would fail to be recorded. */
  NEW.ID = GEN_ID(GEN_SK_ACCESS_HISTORY_ID, 1);
  NEW.UZIVATEL = CURRENT_USER;
  NEW.DATUMPRISTUPU = CURRENT_TIMESTAMP;
  /* Only granted logins are recorded: 'A' = access granted. */
  NEW.PRAVOPRISTUPU = 'A';
END^

SET TERM ; ^


/* Application profile of a login name: the full name, telephones and e-mail
   that the main window, invoices and printouts show for the user. Login names
   are not unique here: a retired profile may be followed by a new one for the
   same login. */
CREATE GENERATOR GEN_ALL_UZIVATELE_ID;

CREATE TABLE ALL_UZIVATELE (
  ID                  INTEGER NOT NULL,
  PRIHLASOVACI_JMENO  VARCHAR(31) NOT NULL,
  JMENO_PRIJMENI      VARCHAR(40),
  TELEFON             VARCHAR(20),
  TELEFON2            VARCHAR(20),
  MAIL                VARCHAR(40),
  FLAGDEL             D_FLAGDEL,
  CONSTRAINT PK_ALL_UZIVATELE PRIMARY KEY (ID)
);

SET TERM ^ ;

CREATE TRIGGER ALL_UZIVATELE_BI FOR ALL_UZIVATELE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(GEN_ALL_UZIVATELE_ID, 1);
  /* Inserts generated from a dataset pass NULL for every empty field, so the
     column default alone would not apply. */
  IF (NEW.FLAGDEL IS NULL) THEN
    NEW.FLAGDEL = 'F';
END^

/* Always exactly one row, so that a login never fails for want of a profile:
   without one, the login name stands in for the full name. An active profile
   wins over a retired one. */
CREATE PROCEDURE ALL_SEL_UZIVATEL (USR VARCHAR(31))
RETURNS (
  ID                  TYPE OF COLUMN ALL_UZIVATELE.ID,
  PRIHLASOVACI_JMENO  TYPE OF COLUMN ALL_UZIVATELE.PRIHLASOVACI_JMENO,
  JMENO_PRIJMENI      TYPE OF COLUMN ALL_UZIVATELE.JMENO_PRIJMENI,
  TELEFON             TYPE OF COLUMN ALL_UZIVATELE.TELEFON,
  MAIL                TYPE OF COLUMN ALL_UZIVATELE.MAIL,
  TELEFON2            TYPE OF COLUMN ALL_UZIVATELE.TELEFON2
)
AS
BEGIN
  SELECT FIRST 1 ID, PRIHLASOVACI_JMENO, JMENO_PRIJMENI, TELEFON, MAIL, TELEFON2
    FROM ALL_UZIVATELE
    WHERE UPPER(PRIHLASOVACI_JMENO) = UPPER(TRIM(:USR))
    ORDER BY FLAGDEL, ID
    INTO :ID, :PRIHLASOVACI_JMENO, :JMENO_PRIJMENI, :TELEFON, :MAIL, :TELEFON2;
  IF (ID IS NULL) THEN
    PRIHLASOVACI_JMENO = TRIM(USR);
  IF (COALESCE(TRIM(JMENO_PRIJMENI), '') = '') THEN
    JMENO_PRIJMENI = PRIHLASOVACI_JMENO;
  SUSPEND;
END^

SET TERM ; ^


/* Every login reads these before any rights group applies. */
GRANT SELECT ON ALL_VERSION_INFO TO PUBLIC;
GRANT INSERT ON SK_ACCESS_HISTORY TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_SK_ACCESS_HISTORY_ID TO TRIGGER SK_ACCESS_HISTORY_BI;
GRANT USAGE ON GENERATOR GEN_ALL_UZIVATELE_ID TO TRIGGER ALL_UZIVATELE_BI;
GRANT SELECT ON ALL_UZIVATELE TO PROCEDURE ALL_SEL_UZIVATEL;
GRANT EXECUTE ON PROCEDURE ALL_SEL_UZIVATEL TO PUBLIC;
