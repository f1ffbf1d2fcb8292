/* The export of issued invoices to accounting. The FIBU run reads the invoices with plain selects
   and marks them through the columns VYEXPORTOVANO and UZAVRENO, which stay writable on a locked
   invoice (FAKT_VYDANE_BU); the Aconto run reads one row per invoice from the procedure below. */

SET TERM ^ ;

/* One row per invoice: the header as the Aconto file wants it. The home-currency amounts are the
   invoice's totals times its rate, to the hundredth half away from zero; the rate is taken to the
   millionth first (as it was typed: per unit of a currency quoted per 1, 100 or 1000), so that no
   amount passes through a binary float. The customer is the invoice's customer with its address,
   the recipient the same company with the invoicing address. The procedure reads with its own
   grants, so it answers only a caller who may read the invoices himself. */
CREATE PROCEDURE FAKT_EXPORT_ACONTO_SEL (ID_FAKTURY INTEGER)
RETURNS (
  CISLO_DOKLADU       INTEGER,
  DOKLAD              VARCHAR(30),
  ANOTACE             VARCHAR(80),
  VAR_SYMBOL          VARCHAR(20),
  DATUM_VYSTAVENI     DATE,
  DATUM_SPLNENI       DATE,
  DATUM_SPLATNOSTI    DATE,
  CASTKA_TUZEM        NUMERIC(18,3),
  CASTKA_VALUTY       NUMERIC(18,3),
  DPH_SNIZENA_SAZBA   NUMERIC(18,3),
  DPH_ZAKLADNI_SAZBA  NUMERIC(18,3),
  MENA                VARCHAR(6),
  KURS                DOUBLE PRECISION,
  ODB_KOD             VARCHAR(10),
  ODB_NAZEV_FIRMY     VARCHAR(80),
  ODB_ULICE           VARCHAR(40),
  ODB_MESTO           VARCHAR(40),
  ODB_PSC             VARCHAR(8),
  ODB_STAT            VARCHAR(6),
  ODB_ICO             VARCHAR(20),
  ODB_DIC             VARCHAR(20),
  PRIJ_KOD            VARCHAR(10),
  PRIJ_NAZEV_FIRMY    VARCHAR(80),
  PRIJ_ULICE          VARCHAR(40),
  PRIJ_MESTO          VARCHAR(40),
  PRIJ_PSC            VARCHAR(8),
  PRIJ_STAT           VARCHAR(6),
  PRIJ_ICO            VARCHAR(20),
  PRIJ_DIC            VARCHAR(20)
)
AS
  DECLARE CENA_CELKEM NUMERIC(18,3);
  DECLARE DPH_1 NUMERIC(18,3);
  DECLARE DPH_2 NUMERIC(18,3);
  DECLARE TUZEMSKA CHAR(1);
  DECLARE KURZ NUMERIC(18,6);
BEGIN
  IF (NOT (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE = 'RDB$ADMIN'
           OR EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES
                       WHERE RDB$RELATION_NAME = 'FAKT_VYDANE' AND RDB$PRIVILEGE = 'S'
                         AND ((RDB$USER_TYPE = 8 AND RDB$USER IN (CURRENT_USER, 'PUBLIC'))
                              OR (RDB$USER_TYPE = 13 AND RDB$USER = CURRENT_ROLE))))) THEN
    EXCEPTION E_KVORO 'Nemáte právo číst faktury vydané.';
  FOR SELECT FV.CISLO_DOKLADU, FV.DOKLAD, FV.ANOTACE, FV.VAR_SYMBOL, FV.DATUM_ZALOZENI, FV.DATUM_ZD_PLNENI,
             FV.DATUM_SPLATNOSTI, FV.CENA_CELKEM, FV.DPH_1, FV.DPH_2, M.ZKRATKA_MENY, M.TUZEMSKA_MENA,
             COALESCE(FV.KURZ_SKUTECNY, 1), F.ZKRATKA, FV.NAZEV_FIRMY, FV.ICO, FV.DIC,
             FV.ADRESA_ULICE, FV.ADRESA_MESTO, FV.ADRESA_PSC, S1.ZKRATKA_STATU,
             FV.FAK_ADRESA_ULICE, FV.FAK_ADRESA_MESTO, FV.FAK_ADRESA_PSC, S2.ZKRATKA_STATU
        FROM FAKT_VYDANE FV
        LEFT JOIN ALL_MENY M ON M.ID = FV.ID_MENY
        LEFT JOIN ALL_FIRMY F ON F.ID = FV.PRIJEMCE_ID_FIRMY
        LEFT JOIN ALL_STATY S1 ON S1.ID = FV.ADRESA_ID_STATY
        LEFT JOIN ALL_STATY S2 ON S2.ID = FV.FAK_ADRESA_ID_STATY
       WHERE FV.ID = :ID_FAKTURY
        INTO :CISLO_DOKLADU, :DOKLAD, :ANOTACE, :VAR_SYMBOL, :DATUM_VYSTAVENI, :DATUM_SPLNENI,
             :DATUM_SPLATNOSTI, :CENA_CELKEM, :DPH_1, :DPH_2, :MENA, :TUZEMSKA,
             :KURS, :ODB_KOD, :ODB_NAZEV_FIRMY, :ODB_ICO, :ODB_DIC,
             :ODB_ULICE, :ODB_MESTO, :ODB_PSC, :ODB_STAT,
             :PRIJ_ULICE, :PRIJ_MESTO, :PRIJ_PSC, :PRIJ_STAT
  DO
  BEGIN
    KURZ = CAST(KURS AS NUMERIC(18,6));
    CASTKA_TUZEM = ROUND(COALESCE(CENA_CELKEM, 0) * KURZ, 2);
    DPH_SNIZENA_SAZBA = ROUND(COALESCE(DPH_1, 0) * KURZ, 2);
    DPH_ZAKLADNI_SAZBA = ROUND(COALESCE(DPH_2, 0) * KURZ, 2);
    CASTKA_VALUTY = IIF(TUZEMSKA = 'T', 0, COALESCE(CENA_CELKEM, 0));
    PRIJ_KOD = ODB_KOD;
    PRIJ_NAZEV_FIRMY = ODB_NAZEV_FIRMY;
    PRIJ_ICO = ODB_ICO;
    PRIJ_DIC = ODB_DIC;
    SUSPEND;
  END
END^

SET TERM ; ^

GRANT SELECT ON FAKT_VYDANE TO PROCEDURE FAKT_EXPORT_ACONTO_SEL;
GRANT SELECT ON ALL_MENY TO PROCEDURE FAKT_EXPORT_ACONTO_SEL;
GRANT SELECT ON ALL_FIRMY TO PROCEDURE FAKT_EXPORT_ACONTO_SEL;
GRANT SELECT ON ALL_STATY TO PROCEDURE FAKT_EXPORT_ACONTO_SEL;
GRANT USAGE ON EXCEPTION E_KVORO TO PROCEDURE FAKT_EXPORT_ACONTO_SEL;
/* It answers nobody who may not read the invoices (above), so everybody may ask it. */
GRANT EXECUTE ON PROCEDURE FAKT_EXPORT_ACONTO_SEL TO PUBLIC;

COMMIT;
